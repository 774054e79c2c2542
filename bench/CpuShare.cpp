// The share of one CPU core that the running musicdisk uses, beside an audio-only reference that
// plays the same track through the same sound path with no window (bench/AudioOnly.cpp), both
// started together on the same machine and measured over the same stretch of time. Where mpv is
// installed, Debian's audio-only player plays the same track beside them too (`mpv --ao=null`,
// its own timed null output), a second reference: a player as people use one. CPU time comes
// from the kernel's account of each thread (schedstat), so other load on the machine slows
// neither figure much; context switches from each thread's status.
//
//   cpu_share [seconds] [rounds] [binary]   (default 15 s, 3 rounds, this build's musicdisk)
//
// Each round prints the musicdisk's threads (CPU share, context switches a second), the totals
// and the ratios; the end prints the medians over the rounds and the peak resident sizes.
#include "bench/ProcessStats.h"
#include "tests/support/BuiltInTracks.h"
#include "tests/support/OggFiles.h"
#include "tests/support/Process.h"
#include "tests/support/Xvfb.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr auto pastStartUp = std::chrono::seconds(2); // start-up's shader compilation is over

struct Totals {
    double percent = 0;
    double switchesPerSecond = 0;
};

// What the process's threads used between the two samples; prints them when `print` is set.
Totals usedBetween(const std::map<pid_t, bench::ThreadStats>& before,
                   const std::map<pid_t, bench::ThreadStats>& after, double wall, bool print) {
    Totals totals;
    for (const auto& [tid, now] : after) {
        auto was = before.find(tid);
        const double cpu = now.cpuSeconds - (was != before.end() ? was->second.cpuSeconds : 0);
        const long switches = now.switches - (was != before.end() ? was->second.switches : 0);
        totals.percent += 100 * cpu / wall;
        totals.switchesPerSecond += static_cast<double>(switches) / wall;
        if (print)
            std::printf("  %-16s %7d %7.2f %% %8.1f /s\n", now.name.c_str(), tid, 100 * cpu / wall,
                        static_cast<double>(switches) / wall);
    }
    return totals;
}

// mpv's path on PATH; empty when it is not installed.
std::string findMpv() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/mpv";
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

double usedBy(pid_t pid, const std::map<pid_t, bench::ThreadStats>& before, double wall) {
    return usedBetween(before, bench::threadStats(pid), wall, false).percent;
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 15;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::string binary = argc > 3 ? argv[3] : GLASSWING_BINARY; // another build, to compare
    testsupport::XvfbServer xserver(1024, 768);
    if (!xserver.ok()) {
        std::fprintf(stderr, "cpu_share: Xvfb did not start\n");
        return 1;
    }
    const std::string track = std::string(GLASSWING_BUILD_DIR) + "/" + testsupport::builtInTracks()[0].file;
    const std::string mpv = findMpv();
    std::vector<double> musicdiskShares, referenceShares, ratios, mpvShares, mpvRatios;
    long musicdiskPeak = 0, referencePeak = 0, mpvPeak = 0;
    for (int round = 1; round <= rounds; ++round) {
        testsupport::TempDir config; // a fresh session: the first row plays, as in the reference
        testsupport::ChildProcess musicdisk(
            {binary},
            {{"DISPLAY", xserver.name()}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_CONFIG_HOME", config.path("")}},
            GLASSWING_BUILD_DIR);
        testsupport::ChildProcess reference({AUDIO_ONLY_BINARY, track}, {{"SDL_AUDIODRIVER", "dummy"}});
        std::unique_ptr<testsupport::ChildProcess> player;
        if (!mpv.empty())
            player = std::make_unique<testsupport::ChildProcess>(
                std::vector<std::string>{mpv, "--no-config", "--ao=null", "--no-video", "--really-quiet",
                                         track},
                std::map<std::string, std::string>{});
        if (xserver.findWindow("Glasswing Musicdisk") == 0) {
            std::fprintf(stderr, "cpu_share: no window\n%s", musicdisk.stderrText().c_str());
            return 1;
        }
        std::this_thread::sleep_for(pastStartUp);
        const auto disk = bench::threadStats(musicdisk.pid()), alone = bench::threadStats(reference.pid());
        const auto played =
            player ? bench::threadStats(player->pid()) : std::map<pid_t, bench::ThreadStats>{};
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const auto diskAfter = bench::threadStats(musicdisk.pid()),
                   aloneAfter = bench::threadStats(reference.pid());
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double mpvShare = player ? usedBy(player->pid(), played, wall) : 0;
        std::printf("round %d, %.1f s: glasswing's threads (thread, id, CPU share of one core, context "
                    "switches)\n",
                    round, wall);
        const Totals d = usedBetween(disk, diskAfter, wall, true);
        const Totals a = usedBetween(alone, aloneAfter, wall, false);
        std::printf("  glasswing %.2f %% (%.0f switches/s), audio-only reference %.2f %% (%.0f switches/s), "
                    "ratio %.2f\n",
                    d.percent, d.switchesPerSecond, a.percent, a.switchesPerSecond, d.percent / a.percent);
        if (player) std::printf("  mpv --ao=null %.2f %%, ratio %.2f\n", mpvShare, d.percent / mpvShare);
        musicdiskShares.push_back(d.percent);
        referenceShares.push_back(a.percent);
        ratios.push_back(d.percent / a.percent);
        mpvShares.push_back(mpvShare);
        mpvRatios.push_back(player ? d.percent / mpvShare : 0);
        musicdiskPeak = std::max(musicdiskPeak, bench::peakRssKb(musicdisk.pid()));
        referencePeak = std::max(referencePeak, bench::peakRssKb(reference.pid()));
        if (player) mpvPeak = std::max(mpvPeak, bench::peakRssKb(player->pid()));
    }
    std::printf(
        "median of %d rounds: glasswing %.2f %% of one core, audio-only reference %.2f %%, ratio %.2f\n",
        rounds, bench::median(musicdiskShares), bench::median(referenceShares), bench::median(ratios));
    if (!mpv.empty())
        std::printf("median of %d rounds: mpv --ao=null %.2f %%, ratio %.2f\n", rounds,
                    bench::median(mpvShares), bench::median(mpvRatios));
    std::printf("peak resident size: glasswing %.1f MB, audio-only reference %.1f MB", musicdiskPeak / 1024.0,
                referencePeak / 1024.0);
    if (!mpv.empty()) std::printf(", mpv %.1f MB", mpvPeak / 1024.0);
    std::printf("\n");
    return 0;
}
