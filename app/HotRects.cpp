#include "app/HotRects.h"

#include "app/AppWindow.h"
#include "presentation/Playlist.h"
#include "tables/WindowTable.h"

namespace app {

HotRect playRect, nextRect, prevRect, pauseRect;

void setupHotRects() {
    auto rect = [](const tables::ButtonRect& r) { return HotRect{r.left, r.top, r.right, r.bottom}; };
    playRect = rect(tables::playButton);
    nextRect = rect(tables::nextButton);
    prevRect = rect(tables::previousButton);
    pauseRect = rect(tables::pauseButton);
}

void hitTestAt(int x, int y) {
    struct Button {
        const HotRect& rect;
        void (*action)();
    };
    const Button buttons[] = {{playRect, presentation::playCurrent},
                              {nextRect, presentation::selectNext},
                              {prevRect, presentation::selectPrevious},
                              {pauseRect, presentation::togglePause}};
    for (const Button& b : buttons)
        if (b.rect.left < x && x < b.rect.right && b.rect.top < y && y < b.rect.bottom) b.action();
}

void hitTestButtons() {
    int x = 0, y = 0;
    appWindow.hwnd->pointerInWindow(x, y);
    hitTestAt(x, y);
}

} // namespace app
