// A soak run of the track player as the musicdisk drives it: 1,000 switches between two tracks
// and 200 pauses through the track switcher, into SDL's disk writer, then one track played to its
// end. Reports resident memory, open descriptors and threads before, after the switches and at
// the end, and whether that last track reached the device bit-exact (the capture against a plain
// libvorbisfile decode). Not a test: it takes minutes, as SDL's disk writer plays in real time.
//
//   soak [switches] [pauses]     (defaults 1000 and 200)
#include "audio/TrackPlayer.h"
#include "audio/TrackSwitcher.h"
#include "platform/WaveDevice.h"
#include "tests/support/OggFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr long rate = 44100;
constexpr long switchTrackFrames = rate * 2; // longer than a switch takes: none ends by itself
constexpr long lastTrackFrames = rate;       // played through to its end at the finish

struct Usage {
    long rssKiB = 0;
    long threads = 0;
    long descriptors = 0;
};

Usage usage() {
    Usage u;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) u.rssKiB = std::atol(line.c_str() + 6);
        if (line.rfind("Threads:", 0) == 0) u.threads = std::atol(line.c_str() + 8);
    }
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++u.descriptors;
    return u;
}

void print(const char* when, const Usage& u) {
    std::printf("%-16s RSS %6ld KiB  descriptors %3ld  threads %2ld\n", when, u.rssKiB, u.descriptors,
                u.threads);
}

} // namespace

int main(int argc, char** argv) {
    const int switches = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int pauses = argc > 2 ? std::atoi(argv[2]) : 200;
    testsupport::TempDir dir;
    const std::string a = dir.path("a.ogg"), b = dir.path("b.ogg"), last = dir.path("last.ogg");
    const std::string capture = dir.path("capture.raw");
    testsupport::writeTone(a, rate, 2, switchTrackFrames, false, 1.0);
    testsupport::writeTone(b, rate, 2, switchTrackFrames, false, 1.5);
    testsupport::writeSweep(last, rate, 2, lastTrackFrames);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);

    audio::TrackPlayer player;
    audio::TrackSwitcher switcher(player);
    const std::vector<std::string> library{a, b, last};
    print("start", usage());
    const auto begun = std::chrono::steady_clock::now();
    const int pauseEvery = pauses > 0 ? std::max(1, switches / pauses) : switches + 1;
    int paused = 0;
    for (int i = 0; i < switches; ++i) {
        switcher.switchTo(i % 2 ? a : b, "soak", library);
        if (i % pauseEvery == 0 && paused < pauses) {
            switcher.toggleMute();
            switcher.toggleMute();
            ++paused;
        }
        switcher.waitUntilIdle();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    std::printf("%d switches and %d pauses in %.1f s (%.1f ms a switch)\n", switches, paused, seconds,
                1000 * seconds / switches);
    print("after switches", usage());

    switcher.switchTo(last, "soak", library);
    while (!player.trackFinished) std::this_thread::sleep_for(10ms);
    switcher.finish();
    player.closeOutput();
    platform::finishSystemWaveDevice();
    print("end", usage());

    const std::string played = testsupport::readBytes(capture); // SDL starts the file anew at each open
    const std::string expected = testsupport::decodeAll(last);
    // Where the track's first sound lies in the capture, and how far the two agree from there.
    const std::size_t sound = expected.find_first_not_of('\0') / 4 * 4;
    const std::size_t at = played.find(expected.substr(sound, 4096));
    std::size_t same = 0;
    if (at != std::string::npos)
        while (sound + same < expected.size() && at + same < played.size() &&
               played[at + same] == expected[sound + same])
            ++same;
    const bool exact = at != std::string::npos && sound + same == expected.size();
    std::printf("last track: %s (%zu of %zu bytes from its first sound)\n",
                exact ? "bit-exact" : "NOT bit-exact", same, expected.size() - sound);
    return exact ? 0 : 1;
}
