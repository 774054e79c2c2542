// How soon the musicdisk is there: from the exec to the window mapped on a private Xvfb, to the
// first byte of sound (SDL's disk driver writes what it plays to a file, paced in real time), and
// to the first frame of the strips on the screen (the list strip drawn: more colours in it than
// a window shows before its first paint, which is one fill or the root window's two-colour
// weave showing through); then the peak resident size of the process. Each run then starts it
// once more on a private PulseAudio server, its normal path on a desktop, for the first sample
// that reaches the server's null sink (recorded by parec in 10 ms fragments, so up to about that
// late). Medians over the runs.
//
//   startup_time [runs] [binary]     (default 6 runs of this build's musicdisk)
#include "bench/ProcessStats.h"
#include "tables/WindowTable.h"
#include "tests/support/OggFiles.h"
#include "tests/support/Process.h"
#include "tests/support/PulseServer.h"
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

struct Run {
    double mapped = -1, sound = -1, frame = -1, peakMb = 0;
};

// One start with SDL's disk driver: the window, the first sound byte, the first strip frame.
Run startWithDiskAudio(testsupport::XvfbServer& xserver, const std::string& binary) {
    const tables::Strip& list = tables::strips[0];
    testsupport::TempDir scratch;
    const std::string audioFile = scratch.path("played.raw");
    Run run;
    const auto start = Clock::now();
    testsupport::ChildProcess musicdisk({binary},
                                        {{"DISPLAY", xserver.name()},
                                         {"SDL_AUDIODRIVER", "disk"},
                                         {"SDL_DISKAUDIOFILE", audioFile},
                                         {"XDG_CONFIG_HOME", scratch.path("")}},
                                        GLASSWING_BUILD_DIR);
    testsupport::XWindow window = 0;
    int x = 0, y = 0, width = 0, height = 0;
    while ((run.mapped < 0 || run.sound < 0 || run.frame < 0) && Clock::now() - start < giveUpAfter) {
        if (window == 0 && (window = xserver.findWindow("Glasswing Musicdisk", 0)) != 0)
            run.mapped = millisecondsSince(start);
        std::error_code error;
        if (run.sound < 0 && std::filesystem::file_size(audioFile, error) > 0 && !error)
            run.sound = millisecondsSince(start);
        // It is mapped at the canvas size first, then sized and centred: look once it is.
        if (window != 0 && run.frame < 0 && xserver.geometry(window, x, y, width, height) &&
            width == tables::windowWidth && height == tables::windowHeight) {
            auto pixels = xserver.screenshot(x + list.windowX, y + list.windowY, list.width, list.height);
            std::sort(pixels.begin(), pixels.end());
            if (std::unique(pixels.begin(), pixels.end()) - pixels.begin() > unpaintedColours)
                run.frame = millisecondsSince(start);
        }
        std::this_thread::sleep_for(lookEvery);
    }
    std::this_thread::sleep_for(std::chrono::seconds(1)); // the peak of a running musicdisk
    run.peakMb = bench::peakRssKb(musicdisk.pid()) / 1024.0;
    return run;
}

// One start on a new PulseAudio server: when the first sample that is not silence reaches its
// sink. The sink's silence coming in first shows that the recorder listens.
double firstSoundThroughPulse(testsupport::XvfbServer& xserver, const std::string& binary) {
    testsupport::PulseServer pulse;
    if (!pulse.ok()) return -1;
    pulse.startRecording();
    for (const auto wait = Clock::now(); pulse.recorded().empty() && Clock::now() - wait < giveUpAfter;)
        std::this_thread::sleep_for(lookEvery);
    testsupport::TempDir scratch;
    auto env = pulse.clientEnvironment();
    env["DISPLAY"] = xserver.name();
    env["SDL_AUDIODRIVER"] = "pulseaudio";
    env["XDG_CONFIG_HOME"] = scratch.path("");
    const std::size_t from = pulse.recorded().size();
    const auto start = Clock::now();
    testsupport::ChildProcess musicdisk({binary}, env, GLASSWING_BUILD_DIR);
    while (Clock::now() - start < giveUpAfter) {
        const std::string captured = pulse.recorded();
        if (captured.size() > from && captured.find_first_not_of('\0', from) != std::string::npos)
            return millisecondsSince(start);
        std::this_thread::sleep_for(lookEvery);
    }
    return -1;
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
    std::vector<double> mapped, sound, frame, peak, pulseSound;
    for (int i = 1; i <= runs; ++i) {
        const Run run = startWithDiskAudio(xserver, binary);
        const double throughPulse = firstSoundThroughPulse(xserver, binary);
        std::printf("run %d: window mapped %.0f ms, first sound %.0f ms (PulseAudio %.0f ms), first strip "
                    "frame %.0f ms, peak resident %.1f MB\n",
                    i, run.mapped, run.sound, throughPulse, run.frame, run.peakMb);
        mapped.push_back(run.mapped), sound.push_back(run.sound), frame.push_back(run.frame);
        peak.push_back(run.peakMb), pulseSound.push_back(throughPulse);
    }
    std::printf("median of %d runs: window mapped %.0f ms, first sound %.0f ms (PulseAudio %.0f ms), first "
                "strip frame %.0f ms, peak resident %.1f MB\n",
                runs, bench::median(mapped), bench::median(sound), bench::median(pulseSound),
                bench::median(frame), bench::median(peak));
    return 0;
}
