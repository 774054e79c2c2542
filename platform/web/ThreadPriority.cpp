// The page has no refill thread nor background ones (platform/MainLoop.h): nothing to change.
#include "platform/ThreadPriority.h"

namespace platform {

void raiseRefillThread() {}
void lowerBackgroundThread() {}

} // namespace platform
