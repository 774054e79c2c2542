// The page's main loop: the browser calls the iteration once a frame (requestAnimationFrame),
// and the sound calls it too when no frame has come for a while (a hidden tab gets none), so
// the decoding that feeds it goes on. The page has no threads.
#include "platform/MainLoop.h"

#include <chrono>
#include <emscripten.h>
#include <utility>

namespace platform {
namespace {

// A turn of the loop the sound asks for counts only when the frames have left it this long.
constexpr auto pumpAfter = std::chrono::milliseconds(40);

// The browser calls the frame back with no context of ours: the page's one loop waits here.
std::function<bool()> loopIteration;
std::chrono::steady_clock::time_point lastTurn;

void turn() {
    lastTurn = std::chrono::steady_clock::now();
    if (loopIteration && !loopIteration()) {
        // A page cannot end itself: the loop stops and the page stays as it is.
        loopIteration = nullptr;
        emscripten_cancel_main_loop();
    }
}

} // namespace

void runMainLoop(std::function<bool()> iteration) {
    loopIteration = std::move(iteration);
    emscripten_set_main_loop(turn, 0, 1);
}

bool threadsAvailable() {
    return false;
}

} // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void glasswingWebPump() {
    if (std::chrono::steady_clock::now() - platform::lastTurn >= platform::pumpAfter) platform::turn();
}
