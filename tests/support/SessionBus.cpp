/*
 * Starts a dbus-daemon on a socket in a fresh temporary folder and waits for it to come up, which
 * ok() reports. The destructor stops the daemon before it deletes the folder with its socket.
 * Separately, processesOnDisplay searches /proc for processes by their DISPLAY value.
 */
#include "tests/support/SessionBus.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

SessionBus::SessionBus() {
    char name[] = "/tmp/glasswing-bus-XXXXXX";
    // On failure folder and daemon stay empty, which the destructor, freeze and thaw check for.
    if (mkdtemp(name) == nullptr) return;
    folder = name;
    const std::string socket = folder + "/bus";
    busAddress = "unix:path=" + socket;
    daemon =
        std::make_unique<ChildProcess>(std::vector<std::string>{"dbus-daemon", "--session", "--nofork",
                                                                "--nopidfile", "--address=" + busAddress},
                                       std::map<std::string, std::string>{});
    // Up to 500 tries 10 ms apart, about five seconds in all.
    for (int i = 0; i < 500 && !ready; ++i) {
        ready = fs::exists(socket) && daemon->running();
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

SessionBus::~SessionBus() {
    // A stopped process handles no catchable signal until it is continued.
    thaw();
    daemon.reset();
    if (!folder.empty()) fs::remove_all(folder);
}

void SessionBus::freeze() {
    if (daemon) ::kill(daemon->pid(), SIGSTOP);
}

void SessionBus::thaw() {
    if (daemon) ::kill(daemon->pid(), SIGCONT);
}

std::set<int> processesOnDisplay(const std::string& display) {
    std::set<int> found;
    const std::string wanted = "DISPLAY=" + display;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream environ(entry.path() / "environ", std::ios::binary);
        std::string variable;
        // Entries in environ end with a zero byte. Comparing whole entries keeps :1 from matching
        // :10, and a file that cannot be read yields none.
        while (std::getline(environ, variable, '\0')) {
            if (variable == wanted) {
                found.insert(std::stoi(pid));
                break;
            }
        }
    }
    return found;
}

} // namespace testsupport
