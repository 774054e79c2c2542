// The performance counter: a monotonic count of ticks and how many ticks make a second.
//
// The frame timer reads it once per poll. Behind this small interface the real counter is
// std::chrono::steady_clock; tests hand the timer a counter they drive by hand,
// so timer arithmetic (wraps, stalls) is checked without waiting for real time to pass.
// Thread rule: the system counter may be read from any thread; it keeps no state.
#pragma once

#include <cstdint>

namespace platform {

class Counter {
  public:
    virtual ~Counter() = default;
    virtual std::int64_t frequency() const = 0;
    virtual std::int64_t now() const = 0;
};

// steady_clock behind the interface, in ticks of 100 ns.
Counter& systemCounter();

} // namespace platform
