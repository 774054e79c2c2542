// Waiting in tests for something that happens a moment later (a window mapped, a sound heard, a
// server up): the condition is asked again and again until it holds. The deadline is generous; it
// is there to catch a hang, never to time anything.
#pragma once

#include <chrono>
#include <functional>

namespace testsupport {

// Asks `condition` every `every` until it holds; false if it still does not after the deadline.
bool eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds deadline = std::chrono::seconds(10),
                std::chrono::milliseconds every = std::chrono::milliseconds(50));

} // namespace testsupport
