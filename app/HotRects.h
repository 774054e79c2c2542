// The four buttons painted on the skin: rectangles in window coordinates whose borders do not
// count (a press must lie strictly inside), each running one selection action on the show.
// Thread rule: user-interface thread only.
#pragma once

namespace platform {
class Window;
}
namespace presentation {
struct Show;
}

namespace app {

struct HotRect {
    int left, top, right, bottom;
};

struct HotRects {
    HotRect playRect, nextRect, prevRect, pauseRect;
};

// The four rectangles, as the skin paints the buttons (tables/WindowTable.h).
HotRects setupHotRects();
// Runs the action of the button under the window's cursor, as it is when the press is handled.
void hitTestButtons(const HotRects& buttons, presentation::Show& show, const platform::Window& window);
// Runs the action of the button whose inside holds the window point (x, y), if any.
void hitTestAt(const HotRects& buttons, presentation::Show& show, int x, int y);

} // namespace app
