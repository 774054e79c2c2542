// The audio thread's priority on Windows: the scheduler's time-critical level, which every
// process may use (SDL asks the same for its own audio threads).
#include "platform/AudioThread.h"

#include <windows.h>

namespace platform {

void raiseAudioThread() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
}

} // namespace platform
