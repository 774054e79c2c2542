/*
 * Finds the painted button under a press and runs its action on the show. hitTestButtons reads the
 * pointer's place and passes it to hitTestAt, which does the comparing.
 */
#include "app/HotRects.h"

#include "platform/Window.h"
#include "presentation/Show.h"
#include "tables/WindowTable.h"

namespace app {

HotRects setupHotRects() {
    auto rect = [](const tables::ButtonRect& r) { return HotRect{r.left, r.top, r.right, r.bottom}; };
    // The order must follow the members of HotRects: all four have the same type, so a swap would
    // compile and exchange two buttons.
    return {rect(tables::playButton), rect(tables::nextButton), rect(tables::previousButton),
            rect(tables::pauseButton)};
}

void hitTestAt(const HotRects& buttons, presentation::Show& show, int x, int y) {
    struct Button {
        const HotRect& rect;
        void (*action)(presentation::Show&);
    };
    const Button all[] = {{buttons.playRect, presentation::playCurrent},
                          {buttons.nextRect, presentation::selectNext},
                          {buttons.prevRect, presentation::selectPrevious},
                          {buttons.pauseRect, presentation::togglePause}};
    // Edges 10 and 20 accept 11 to 19. The loop does not stop at a hit, so overlapping rectangles
    // would both act.
    for (const Button& b : all)
        if (b.rect.left < x && x < b.rect.right && b.rect.top < y && y < b.rect.bottom) b.action(show);
}

void hitTestButtons(const HotRects& buttons, presentation::Show& show, const platform::Window& window) {
    int x = 0, y = 0;
    window.pointerInWindow(x, y);
    hitTestAt(buttons, show, x, y);
}

} // namespace app
