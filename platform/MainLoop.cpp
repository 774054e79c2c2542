// The desktop's main loop: the iterations one after another, each waiting for its own message.
#include "platform/MainLoop.h"

namespace platform {

void runMainLoop(std::function<bool()> iteration) {
    while (iteration()) {
    }
}

bool threadsAvailable() {
    return true;
}

} // namespace platform
