// The frame timer: a polled interval timer that paces the animation.
//
// Time is counted in units of 0.1 ms since start(). Each poll computes the elapsed time and, when
// strictly more than `interval` units have passed since the last tick, ticks once: `lastTick`
// jumps to now (no catch-up after a stall) and the callback gets the running `total` of each
// tick's distance taken modulo `interval`. Nothing happens unless the timer is polled.
// The elapsed time is kept as a signed 32-bit value widened to 64 bits, so after 2^31 units
// (about 59.65 hours) it wraps negative; the unsigned comparison then ticks at once.
// Thread rule: user-interface thread only.
#pragma once

#include "platform/Counter.h"

#include <cstdint>
#include <functional>

namespace app {

class FrameTimer {
  public:
    using Callback = std::function<void(std::int32_t total)>;

    explicit FrameTimer(platform::Counter& counter = platform::systemCounter());

    void start();
    std::int64_t poll();

    // How long the message loop may sleep before the next poll can tick, in whole
    // milliseconds rounded up; 0 when a poll now would tick.
    int millisecondsToNextTick() const;

    std::int64_t frequency = 0;
    std::int64_t startCount = 0;
    std::int64_t elapsed = 0;
    std::uint32_t interval = 0;
    std::int32_t total = 0;
    std::int64_t lastTick = 0;
    Callback callback = nullptr;

  private:
    std::int64_t elapsedNow() const;

    platform::Counter& counter;
};

} // namespace app
