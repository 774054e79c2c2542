// The window procedure: what each message does to the musicdisk.
//
// Escape and the closing of the window post the quit message; Space pauses, Up and
// Down step through the list, the wheel steps by the sign of its distance, and a left press first
// runs the painted button under the cursor and then drags the window while the button is held.
// Media messages (media keys, the session bus) go to the media control.
// Thread rule: user-interface thread only.
#pragma once

#include "app/HotRects.h"
#include "app/MediaControl.h"
#include "app/WindowDrag.h"
#include "platform/Message.h"
#include "platform/Window.h"
#include "presentation/Show.h"

namespace app {

// What the input acts on: the show, through the painted buttons of the window or directly, the
// window's drag, and the media control (none in tests of the input alone).
struct InputTarget {
    presentation::Show& show;
    const HotRects& buttons;
    WindowDrag& drag;
    MediaControl* media;
};

long windowProc(const InputTarget& target, platform::Window* window, const platform::Message& message);

} // namespace app
