// What the PulseAudio device needs of libpulse's threaded main loop: its lock held for a scope,
// timers, and waits with a time limit (the loop's own wait has none).
// Thread rule: every function here is called with the loop's lock held (Locked), on any thread;
// timer callbacks run on the loop's thread with the lock held.
#pragma once

#include <chrono>
#include <pulse/pulseaudio.h>

namespace platform {

class Locked {
  public:
    explicit Locked(pa_threaded_mainloop* loop) : loop(loop) { pa_threaded_mainloop_lock(loop); }
    ~Locked() { pa_threaded_mainloop_unlock(loop); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

  private:
    pa_threaded_mainloop* loop;
};

// Calls `fire(data)` on the loop's thread after `delay`; free the event with `api->time_free`.
pa_time_event* startTimer(pa_threaded_mainloop* loop, std::chrono::milliseconds delay,
                          pa_time_event_cb_t fire, void* data);

// Waits on the loop until `done` holds or `limit` has passed; callbacks that change what `done`
// looks at signal the loop (pa_threaded_mainloop_signal).
template <typename Done>
void waitFor(pa_threaded_mainloop* loop, std::chrono::milliseconds limit, Done done) {
    struct Timer {
        pa_threaded_mainloop* loop;
        bool expired = false;
    } timer{loop};
    pa_time_event* event = startTimer(
        loop, limit,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
            Timer* t = static_cast<Timer*>(data);
            t->expired = true;
            pa_threaded_mainloop_signal(t->loop, 0);
        },
        &timer);
    while (!done() && !timer.expired) pa_threaded_mainloop_wait(loop);
    pa_threaded_mainloop_get_api(loop)->time_free(event);
}

} // namespace platform
