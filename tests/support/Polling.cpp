/*
 * Polls a condition against a steady clock, asking before each deadline check, so one that already
 * holds succeeds even with a zero deadline.
 */
#include "tests/support/Polling.h"

#include <thread>

namespace testsupport {

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds deadline,
                std::chrono::milliseconds every) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(every);
    }
    return true;
}

} // namespace testsupport
