/*
 * Turns a relative delay into a timer event on the threaded main loop.
 */
#include "platform/linux/PulseLoop.h"

namespace platform {

pa_time_event* startTimer(pa_threaded_mainloop* loop, std::chrono::milliseconds delay,
                          pa_time_event_cb_t fire, void* data) {
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop);
    timeval when;
    // The timer takes an absolute time: 500 ms becomes now plus 500000 µs.
    pa_timeval_add(pa_gettimeofday(&when), static_cast<pa_usec_t>(delay.count()) * PA_USEC_PER_MSEC);
    return api->time_new(api, &when, fire, data);
}

} // namespace platform
