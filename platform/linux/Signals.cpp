// Quit signals on Linux: a handler that only sets the flag, for TERM, INT and HUP; PIPE ignored.
#include "platform/Signals.h"

#include <SDL.h>
#include <atomic>
#include <csignal>

namespace platform {
namespace {

// A signal handler has no context: the flag it sets is the process's.
std::atomic<bool> quitAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void noteQuit(int) {
    quitAsked.store(true, std::memory_order_relaxed);
}

} // namespace

void catchQuitSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = noteQuit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool quitSignalled() {
    return quitAsked.load(std::memory_order_relaxed);
}

} // namespace platform
