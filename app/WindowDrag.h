// Moving the window with the mouse: a left press anywhere on the window's visible pixels starts a
// drag that follows the pointer until the button is released. The window keeps its offset from
// the pointer as it was at the press. The message loop follows the drag between messages, so
// frames go on while the window moves.
// Thread rule: user-interface thread only.
#pragma once

#include "platform/Window.h"

namespace app {

class WindowDrag {
  public:
    // (pressX, pressY): where in the window the button went down. The pointer may have moved on
    // before the press is handled; the drag counts from the press itself.
    void beginDrag(platform::Window* window, int pressX, int pressY);
    bool dragging() const { return dragged != nullptr; }
    // Moves the window to where the pointer now says; the drag ends when the button is up.
    void followDrag();

  private:
    platform::Window* dragged = nullptr;
    int pointerStartX = 0, pointerStartY = 0;
    int windowStartX = 0, windowStartY = 0;
};

} // namespace app
