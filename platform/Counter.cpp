#include "platform/Counter.h"

#include <chrono>

namespace platform {
namespace {

// Counts in steps of 100 ns, 10 MHz: fine enough for 0.1 ms frame arithmetic, and coarse enough
// that the timer's 64-bit product (count x 10000) cannot overflow in any real run (29,000 years;
// nanoseconds would overflow after ten days).
class SteadyCounter final : public Counter {
  public:
    std::int64_t frequency() const override { return 10'000'000; }
    std::int64_t now() const override {
        auto since = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                   since)
            .count();
    }
};

} // namespace

Counter& systemCounter() {
    static SteadyCounter counter;
    return counter;
}

} // namespace platform
