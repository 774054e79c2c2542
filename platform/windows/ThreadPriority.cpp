// Thread priorities on Windows: the scheduler's own levels, which every process may use.
#include "platform/ThreadPriority.h"

#include <windows.h>

namespace platform {

void raiseCurrentThread(ThreadRole role) {
    SetThreadPriority(GetCurrentThread(), role == ThreadRole::Refill ? THREAD_PRIORITY_ABOVE_NORMAL
                                                                     : THREAD_PRIORITY_TIME_CRITICAL);
}

} // namespace platform
