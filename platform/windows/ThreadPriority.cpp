// The refill thread's priority on Windows: the scheduler's above-normal level.
#include "platform/ThreadPriority.h"

#include <windows.h>

namespace platform {

void raiseRefillThread() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
}

} // namespace platform
