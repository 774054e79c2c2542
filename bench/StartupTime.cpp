// How soon the musicdisk is there: from the exec to the window mapped on a private Xvfb, to the
// first byte of sound (SDL's disk driver writes what it plays to a file, paced in real time), and
// to the first frame of the strips on the screen (the list strip drawn: more colours in it than
// a window shows before its first paint, which is one fill or the root window's two-colour
// weave showing through); then the peak resident size of the process. Medians over the runs.
//
//   startup_time [runs] [binary]     (default 6 runs of this build's musicdisk)
#include "bench/ProcessStats.h"
#include "tables/Window.h"
#include "tests/support/OggFiles.h"
#include "tests/support/Process.h"
#include "tests/support/Xvfb.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto giveUpAfter = std::chrono::seconds(10);
constexpr auto lookEvery = std::chrono::milliseconds(1);
// A drawn list strip holds text, gears and their shading: hundreds of colours.
constexpr long unpaintedColours = 2;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 6;
    const std::string binary = argc > 2 ? argv[2] : GLASSWING_BINARY; // another build, to compare
    testsupport::XvfbServer xserver(1024, 768);
    if (!xserver.ok()) {
        std::fprintf(stderr, "startup_time: Xvfb did not start\n");
        return 1;
    }
    const tables::Strip& list = tables::strips[0];
    std::vector<double> mapped, sound, frame, peak;
    for (int run = 1; run <= runs; ++run) {
        testsupport::TempDir scratch;
        const std::string audioFile = scratch.path("played.raw");
        const auto start = Clock::now();
        testsupport::ChildProcess musicdisk({binary},
                                            {{"DISPLAY", xserver.name()},
                                             {"SDL_AUDIODRIVER", "disk"},
                                             {"SDL_DISKAUDIOFILE", audioFile},
                                             {"XDG_CONFIG_HOME", scratch.path("")}},
                                            GLASSWING_BUILD_DIR);
        double mappedAt = -1, soundAt = -1, frameAt = -1;
        testsupport::XWindow window = 0;
        int x = 0, y = 0, width = 0, height = 0;
        while ((mappedAt < 0 || soundAt < 0 || frameAt < 0) && Clock::now() - start < giveUpAfter) {
            if (window == 0 && (window = xserver.findWindow("Glasswing Musicdisk", 0)) != 0)
                mappedAt = millisecondsSince(start);
            std::error_code error;
            if (soundAt < 0 && std::filesystem::file_size(audioFile, error) > 0 && !error)
                soundAt = millisecondsSince(start);
            // It is mapped at the canvas size first, then sized and centred: look once it is.
            if (window != 0 && frameAt < 0 && xserver.geometry(window, x, y, width, height) &&
                width == tables::windowWidth && height == tables::windowHeight) {
                auto pixels = xserver.screenshot(x + list.windowX, y + list.windowY, list.width, list.height);
                std::sort(pixels.begin(), pixels.end());
                if (std::unique(pixels.begin(), pixels.end()) - pixels.begin() > unpaintedColours)
                    frameAt = millisecondsSince(start);
            }
            std::this_thread::sleep_for(lookEvery);
        }
        std::this_thread::sleep_for(std::chrono::seconds(1)); // the peak of a running musicdisk
        const long peakKb = bench::peakRssKb(musicdisk.pid());
        std::printf("run %d: window mapped %.0f ms, first sound %.0f ms, first strip frame %.0f ms, peak "
                    "resident %.1f MB\n",
                    run, mappedAt, soundAt, frameAt, peakKb / 1024.0);
        mapped.push_back(mappedAt), sound.push_back(soundAt), frame.push_back(frameAt);
        peak.push_back(peakKb / 1024.0);
    }
    std::printf("median of %d runs: window mapped %.0f ms, first sound %.0f ms, first strip frame %.0f ms, "
                "peak resident %.1f MB\n",
                runs, bench::median(mapped), bench::median(sound), bench::median(frame), bench::median(peak));
    return 0;
}
