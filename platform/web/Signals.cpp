// Quit signals in the browser: a page receives none (closing the tab ends it outright), so there
// is nothing to catch and a quit is never signalled.
#include "platform/Signals.h"

namespace platform {

void catchQuitSignals() {}

bool quitSignalled() {
    return false;
}

} // namespace platform
