#include "app/HotRects.h"

#include "app/AppWindow.h"
#include "presentation/Playlist.h"

HotRect playRect, nextRect, prevRect, pauseRect;

void setupHotRects() {
    playRect = {59, 100, 85, 125};
    nextRect = {76, 158, 102, 183};
    prevRect = {40, 213, 65, 236};
    pauseRect = {78, 265, 104, 289};
}

void hitTestAt(int x, int y) {
    struct Button {
        const HotRect& rect;
        void (*action)();
    };
    const Button buttons[] = {{playRect, playCurrent},
                              {nextRect, selectNext},
                              {prevRect, selectPrevious},
                              {pauseRect, togglePause}};
    for (const Button& b : buttons)
        if (b.rect.left < x && x < b.rect.right && b.rect.top < y && y < b.rect.bottom) b.action();
}

void hitTestButtons() {
    int x = 0, y = 0;
    appWindow.hwnd->pointerInWindow(x, y);
    hitTestAt(x, y);
}
