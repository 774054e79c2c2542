// The queue of written buffers that a system wave device plays from, with its fades.
//
// Both system devices (SDL audio and PulseAudio) pull sound from here on their own threads: `take`
// copies whole frames from the queue in order, ramps them where a fade runs (pcm/PcmFade.h)
// and hands each buffer back done when its last byte has been taken. `fadeOut` (a pause) ramps
// the next frames down and then holds the queue where it is; `fadeIn` (a restart) ramps up from
// the very next queued frame; turning midway starts the other ramp at the gain reached. `reset`
// takes what is left of a fade out of the queue at once, so that the device can play it after the
// buffers have gone back to their owner, and hands every queued buffer back done.
// Thread rule: not locked by itself; the device holds one lock of its own around every call.
// Only the done flags of the buffers and `played` are read without that lock (atomics).
// Limits: a frame is `blockAlign` bytes of 16-bit samples; a buffer's trailing partial frame is
// skipped.
#pragma once

#include "platform/WaveDevice.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

namespace platform {

class PcmQueue {
  public:
    // Starts afresh for a stream of `format`: at full gain, nothing played.
    void begin(const WaveFormat& format);
    void push(WaveHeader& header);
    void fadeOut();
    void fadeIn();
    // Copies up to `length` bytes of whole frames into `bytes` and returns how many it copied.
    int take(std::uint8_t* bytes, int length);
    // The rest of a running fade-out, taken from the queue now (empty when nothing sounds); then
    // every queued buffer goes back done and the queue is at full gain, as after `begin`.
    std::vector<std::int16_t> reset();

    bool empty() const { return queue.empty(); }
    // A pause has faded out completely: `take` gives nothing until `fadeIn`.
    bool silent() const { return gain == Gain::Silent; }
    int frameBytes() const { return bytesPerFrame; }
    // Frames taken since `begin` (or the last `reset`); readable from any thread.
    std::uint32_t played() const { return framesPlayed.load(); }

  private:
    enum class Gain { Full, FadingOut, Silent, FadingIn };

    std::deque<WaveHeader*> queue;
    std::uint32_t offset = 0; // bytes of the front buffer already taken
    int bytesPerFrame = 4;
    int rampFrames = 1;
    int ramp = 0; // frames of the running ramp already taken
    Gain gain = Gain::Full;
    std::atomic<std::uint32_t> framesPlayed{0};
};

} // namespace platform
