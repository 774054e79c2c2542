// Message boxes on Linux, each in a process of its own: this executable started again with the
// caption and the text, in a process group of its own. SDL's box is modal where it runs (it waits
// on a helper process of its own), so there it holds nobody; the program takes the whole group
// down as it quits, and the box's process ends it by itself once the program has gone (it looks
// every tables::boxOwnerPollMs whether its parent is still the program that started it).
#include "platform/MessageBox.h"
#include "tables/ShellTable.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {
namespace {

constexpr const char* boxOption = "--glasswing-message-box";

// The box processes are this process's children, reaped by whichever thread closes them.
std::mutex boxesMutex;
std::vector<pid_t> boxes; // started and not yet reaped, so none of these ids can be another's

void reapDismissed() {
    for (auto it = boxes.begin(); it != boxes.end();)
        it = waitpid(*it, nullptr, WNOHANG) == *it ? boxes.erase(it) : it + 1;
}

} // namespace

void showBoxAside(const std::string& caption, const std::string& text) {
    const std::string self = "/proc/self/exe", parent = std::to_string(getpid());
    char* argv[] = {const_cast<char*>(self.c_str()),   const_cast<char*>(boxOption),
                    const_cast<char*>(parent.c_str()), const_cast<char*>(caption.c_str()),
                    const_cast<char*>(text.c_str()),   nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own group, so that the helper SDL starts goes with it; the signals this program catches
    // or ignores at their defaults, and none blocked.
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
    sigemptyset(&none);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, self.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    std::lock_guard lock(boxesMutex);
    reapDismissed();
    if (error == 0) boxes.push_back(pid);
}

bool boxAsideUp() {
    std::lock_guard lock(boxesMutex);
    reapDismissed();
    return !boxes.empty();
}

void closeBoxesAside() {
    std::lock_guard lock(boxesMutex);
    for (pid_t pid : boxes) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    boxes.clear();
}

int answerMessageBoxStart(int argc, char** argv) {
    if (argc != 5 || std::strcmp(argv[1], boxOption) != 0) return -1;
    const pid_t owner = static_cast<pid_t>(std::atoll(argv[2]));
    // The box in a process of its own, forked while this one has a single thread (SDL forks again
    // to show it, and a fork beside other threads may inherit a lock one of them held); this one
    // watches, with no thread either, and takes the whole group down once the program has gone.
    const pid_t box = fork();
    if (box == 0) {
        // A display that goes away takes the box with it, quietly: Xlib's own handler would say so.
        XSetIOErrorHandler([](Display*) -> int { std::_Exit(0); });
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, argv[3], argv[4], nullptr);
        std::_Exit(0);
    }
    if (box < 0) return 1;
    while (waitpid(box, nullptr, WNOHANG) != box) {
        if (getppid() != owner) kill(0, SIGKILL); // the whole group: this process, the box, SDL's helper
        std::this_thread::sleep_for(std::chrono::milliseconds(tables::boxOwnerPollMs));
    }
    return 0;
}

} // namespace platform
