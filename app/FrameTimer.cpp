/*
 * Turns counter readings into ticks. start must come first, as elapsed time is measured from its
 * reading. poll moves lastTick, while millisecondsToNextTick applies the same comparison and
 * changes nothing.
 */
#include "app/FrameTimer.h"

namespace app {

FrameTimer::FrameTimer(platform::Counter& counter) : counter(counter) {
    frequency = counter.frequency();
}

void FrameTimer::start() {
    startCount = counter.now();
}

std::int64_t FrameTimer::elapsedNow() const {
    std::int64_t product = (counter.now() - startCount) * 10000;
    auto units = static_cast<std::int64_t>(static_cast<double>(product) / static_cast<double>(frequency));
    // Keep the low 32 bits as a signed value, widened with its sign.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(units));
}

std::int64_t FrameTimer::poll() {
    elapsed = elapsedNow();
    std::int64_t d = elapsed - lastTick;
    if (static_cast<std::uint64_t>(d) > interval) {
        // The interval must not be 0 here, as it divides. With interval 200 and d 250, total grows
        // by 50.
        auto r = static_cast<std::uint32_t>(static_cast<std::uint64_t>(d) % interval);
        lastTick = elapsed;
        total = static_cast<std::int32_t>(static_cast<std::uint32_t>(total) + r);
        if (callback) callback(total);
    }
    return elapsed;
}

int FrameTimer::millisecondsToNextTick() const {
    std::int64_t d = elapsedNow() - lastTick;
    if (static_cast<std::uint64_t>(d) > interval) return 0;
    // With interval 200 and d 150, 51 units are left, which rounds up to 6 ms. After 5 ms d would
    // be exactly 200, which does not tick yet.
    std::int64_t unitsLeft = static_cast<std::int64_t>(interval) + 1 - d; // a tick needs interval + 1
    return static_cast<int>((unitsLeft + 9) / 10);
}

} // namespace app
