#include "app/WindowProc.h"

#include "app/HotRects.h"
#include "app/MediaControl.h"
#include "app/WindowDrag.h"
#include "presentation/Show.h"

#include <cstdint>

namespace app {

using platform::MessageType;

namespace {

void keyDown(presentation::Show& show, int key) {
    switch (key) {
    case platform::keys::escape:
        platform::Window::postQuitMessage();
        break;
    case platform::keys::space:
        presentation::togglePause(show);
        break;
    case platform::keys::up:
        presentation::selectPrevious(show);
        break;
    case platform::keys::down:
        presentation::selectNext(show);
        break;
    default:
        break;
    }
}

// The wheel's distance as the high word of a 32-bit parameter read unsigned: forward (away from
// the user, positive) up to 20000 steps back up the list; toward the user, negative and so
// 32768 and above, steps on down. A forward distance above 20000 (167 notches in one message)
// therefore also counts as toward the user.
void wheel(presentation::Show& show, int distance) {
    auto highWord = static_cast<unsigned>(static_cast<std::uint16_t>(distance));
    if (highWord <= 20000)
        presentation::selectPrevious(show);
    else
        presentation::selectNext(show);
}

} // namespace

long windowProc(const InputTarget& target, platform::Window* window, const platform::Message& message) {
    switch (message.type) {
    case MessageType::KeyDown:
        keyDown(target.show, message.key);
        return 0;
    case MessageType::Destroy:
        platform::Window::postQuitMessage();
        return 0;
    case MessageType::Media:
        if (target.media != nullptr) target.media->act(target.show, message.command);
        return 0;
    case MessageType::Wheel:
        wheel(target.show, message.wheelDistance);
        return 0;
    case MessageType::LeftButtonDown:
        // The button under the cursor acts at the press; then the press drags the window.
        if (window != nullptr) hitTestButtons(target.buttons, target.show, *window);
        target.drag.beginDrag(window, message.x, message.y);
        return 0;
    default:
        return 0;
    }
}

} // namespace app
