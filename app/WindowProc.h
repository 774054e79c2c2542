// The window procedure: what each message does to the musicdisk.
//
// Escape, command 100 and the closing of the window post the quit message; Space pauses, Up and
// Down step through the list, the wheel steps by the sign of its distance, and a left press first
// runs the painted button under the cursor and then drags the window while the button is held.
// Thread rule: user-interface thread only.
#pragma once

#include "platform/Message.h"
#include "platform/Window.h"

namespace app {

long windowProc(platform::Window* window, const platform::Message& message);

} // namespace app
