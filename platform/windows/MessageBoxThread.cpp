// Message boxes on Windows, each on a thread of its own: a box there is modal only for its own
// thread, and every one ends with the process.
#include "platform/MessageBox.h"

#include <SDL.h>
#include <thread>

namespace platform {

void showBoxAside(const std::string& caption, const std::string& text) {
    std::thread([caption, text] {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
    }).detach();
}

void closeBoxesAside() {}

int answerMessageBoxStart(int, char**) {
    return -1;
}

} // namespace platform
