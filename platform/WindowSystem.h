// What the window's system back ends share with its common part. Internal to platform/.
#pragma once

#include <string>

namespace platform {

// Starts SDL's video and events once the back end has given its hints, and refuses SDL's
// invisible stand-ins (offscreen, dummy), which would otherwise report success; `display` names
// the display in the reason.
bool startEvents(const char* display, std::string& reason);

} // namespace platform
