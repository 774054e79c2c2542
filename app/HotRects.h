// The four buttons painted on the skin: rectangles in window coordinates whose borders do not
// count (a press must lie strictly inside), each running one selection action.
#pragma once

namespace app {

struct HotRect {
    int left, top, right, bottom;
};

extern HotRect playRect, nextRect, prevRect, pauseRect;

void setupHotRects();
// Runs the action of the button under the cursor, as it is when the press is handled.
void hitTestButtons();
// Runs the action of the button whose inside holds the window point (x, y), if any.
void hitTestAt(int x, int y);

} // namespace app
