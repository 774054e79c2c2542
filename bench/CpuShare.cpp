// Prints the share of one CPU core that the running musicdisk uses, measured from the kernel's
// account of its user and system time over a stretch of wall-clock time on a private Xvfb.
//
//   cpu_share [seconds]     (default 10; run from anywhere, it starts the binary in the build folder)
//
// A music player must leave the machine alone between frames: with the frame timer's 30.1 ms
// pacing the loop should sleep nearly all the time, and any busy waiting shows up here at once.
#include "tests/support/OggFiles.h"
#include "tests/support/Process.h"
#include "tests/support/Xvfb.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// utime + stime of the process, in clock ticks (fields 14 and 15 of /proc/PID/stat).
long cpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

} // namespace

int main(int argc, char** argv) {
    int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    testsupport::XvfbServer xserver(1024, 768);
    if (!xserver.ok()) {
        std::fprintf(stderr, "cpu_share: Xvfb did not start\n");
        return 1;
    }
    testsupport::TempDir config; // a fresh session, not the user's remembered one
    testsupport::ChildProcess musicdisk(
        {GLASSWING_BINARY},
        {{"DISPLAY", xserver.name()}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_CONFIG_HOME", config.path("")}},
        GLASSWING_BUILD_DIR);
    if (xserver.findWindow("Glasswing Musicdisk") == 0) {
        std::fprintf(stderr, "cpu_share: no window\n%s", musicdisk.stderrText().c_str());
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1)); // past start-up
    long ticksPerSecond = sysconf(_SC_CLK_TCK);
    long before = cpuTicks(musicdisk.pid());
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    long used = cpuTicks(musicdisk.pid()) - before;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double share = 100.0 * static_cast<double>(used) / static_cast<double>(ticksPerSecond) / wall;
    std::printf("glasswing used %.2f%% of one core over %.1f s (%ld ticks of 1/%ld s)\n", share, wall, used,
                ticksPerSecond);
    return 0;
}
