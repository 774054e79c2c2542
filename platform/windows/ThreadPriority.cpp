// The refill thread's priority on Windows: the scheduler's above-normal level; background work's
// below-normal.
#include "platform/ThreadPriority.h"

#include <windows.h>

namespace platform {

void raiseRefillThread() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
}

void lowerBackgroundThread() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

} // namespace platform
