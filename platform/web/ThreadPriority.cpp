// The page has no refill thread (platform/MainLoop.h): nothing to raise.
#include "platform/ThreadPriority.h"

namespace platform {

void raiseRefillThread() {}

} // namespace platform
