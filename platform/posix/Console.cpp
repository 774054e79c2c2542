// The standard streams on Linux: every program gets them from its parent, so there is nothing to
// do. Thread rule and limits as in Console.h.
#include "platform/Console.h"

namespace platform {

void useParentConsole() {}

} // namespace platform
