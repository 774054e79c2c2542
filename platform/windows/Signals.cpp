// Quit signals on Windows: the C runtime's SIGTERM and SIGINT (Ctrl+C in a console) set the flag.
#include "platform/Signals.h"

#include <SDL.h>
#include <atomic>
#include <csignal>

namespace platform {
namespace {

// The console's control handler has no context: the flag it sets is the process's.
std::atomic<bool> quitAsked{false};

extern "C" void noteQuit(int) {
    quitAsked.store(true, std::memory_order_relaxed);
}

} // namespace

void catchQuitSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGTERM, noteQuit);
    std::signal(SIGINT, noteQuit);
}

bool quitSignalled() {
    return quitAsked.load(std::memory_order_relaxed);
}

} // namespace platform
