// Message boxes on Windows, each on a thread of its own: a box there is modal only for its own
// thread, and every one ends with the process. A count of the boxes up tells whether one is.
#include "platform/MessageBox.h"

#include <SDL.h>
#include <atomic>
#include <thread>

namespace platform {
namespace {

std::atomic<int> boxesUp{0};

} // namespace

void showBoxAside(const std::string& caption, const std::string& text) {
    ++boxesUp;
    std::thread([caption, text] {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
        --boxesUp;
    }).detach();
}

bool boxAsideUp() {
    return boxesUp > 0;
}

void closeBoxesAside() {}

int answerMessageBoxStart(int, char**) {
    return -1;
}

} // namespace platform
