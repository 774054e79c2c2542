#include "app/WindowDrag.h"

namespace app {

void WindowDrag::beginDrag(platform::Window* window, int pressX, int pressY) {
    dragged = window;
    window->position(windowStartX, windowStartY);
    pointerStartX = windowStartX + pressX;
    pointerStartY = windowStartY + pressY;
}

void WindowDrag::followDrag() {
    if (dragged == nullptr) return;
    int x = 0, y = 0;
    bool held = platform::Window::leftButtonHeld(x, y);
    // The pointer's place when the button came up is the drag's last step, so a quick release
    // still moves the window all the way.
    int targetX = windowStartX + x - pointerStartX, targetY = windowStartY + y - pointerStartY;
    int nowX = 0, nowY = 0;
    dragged->position(nowX, nowY);
    if (nowX != targetX || nowY != targetY) dragged->move(targetX, targetY);
    if (!held) dragged = nullptr;
}

} // namespace app
