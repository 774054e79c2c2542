// Measures how quickly the musicdisk answers a listener: from the key event to the end of the
// fade in the sound (Space) and from the key event to the first sample of the next track (Down, Up),
// through a private PulseAudio server whose null sink `parec` records with a 10 ms fragment.
//
//   switch_latency [trials]     (default 9; run from anywhere, it starts the binary itself)
//
// Each sample of the capture is stamped with the time it reached this program; a latency is the
// time from xdotool's return (it sends the key without delay and exits) to the arrival of the
// first sample of silence after the fade, or of the new track (found by its own samples, since it
// may follow the fade with hardly any silence; the sink mixes a new stream in over what it had
// rendered ahead, so the track is found from `mixInLeadMs` on and that lead is taken off). Down
// and Up take turns, so the next track is always known. The null sink renders a little ahead of
// real time (its latency, about a fragment), so the figures are those a listener hears to within
// about 10 ms. Every trial is printed with the median, so a busy machine's outliers show.
#include "tests/support/BuiltInTracks.h"
#include "tests/support/OggFiles.h"
#include "tests/support/PulseServer.h"
#include "tests/support/Xvfb.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using testsupport::captureFormat;

namespace {

constexpr std::size_t frameBytes = captureFormat.frameBytes;
// Silence counts as such after 20 ms of zeros; a fragment or two of the recorder.
constexpr std::size_t silenceFrames = captureFormat.rate / 50;

// parec into a pipe, read on a thread of its own that stamps every piece with its arrival.
class StampedCapture {
  public:
    explicit StampedCapture(const std::map<std::string, std::string>& env) {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::vector<std::string> args{"parec",
                                      "--raw",
                                      "--device=capture.monitor",
                                      "--format=s16le",
                                      "--rate=" + std::to_string(captureFormat.rate),
                                      "--channels=" + std::to_string(captureFormat.channels),
                                      "--latency-msec=" + std::to_string(captureFormat.latencyMs)};
        child = fork();
        if (child == 0) {
            for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
            dup2(fds[1], 1);
            close(fds[0]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        reader = std::thread([this, fd = fds[0]] {
            char buffer[4096];
            for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
                std::lock_guard lock(mutex);
                bytes.append(buffer, static_cast<std::size_t>(n));
                stamps.push_back({bytes.size(), Clock::now()});
            }
            close(fd);
        });
    }
    ~StampedCapture() {
        if (child > 0) {
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
        }
        if (reader.joinable()) reader.join();
    }
    std::size_t size() {
        std::lock_guard lock(mutex);
        return bytes.size();
    }
    std::string snapshot() {
        std::lock_guard lock(mutex);
        return bytes;
    }
    // When the byte at `offset` arrived.
    Clock::time_point arrival(std::size_t offset) {
        std::lock_guard lock(mutex);
        for (const auto& [size, time] : stamps)
            if (size > offset) return time;
        return Clock::now();
    }

  private:
    pid_t child = -1;
    std::thread reader;
    std::mutex mutex;
    std::string bytes;
    std::vector<std::pair<std::size_t, Clock::time_point>> stamps;
};

bool zeros(const std::string& c, std::size_t at, std::size_t frames) {
    return at + frames * frameBytes <= c.size() && c.find_first_not_of('\0', at) >= at + frames * frameBytes;
}

// The first frame at or after `from` that begins `frames` frames of silence, or npos.
std::size_t silenceFrom(const std::string& c, std::size_t from, std::size_t frames) {
    for (std::size_t at = from - from % frameBytes; at + frames * frameBytes <= c.size(); at += frameBytes)
        if (zeros(c, at, frames)) return at;
    return std::string::npos;
}

// Polls the capture until `find` gives an offset, for at most two seconds.
template <typename Find> std::size_t waitFor(StampedCapture& capture, Find find) {
    auto end = Clock::now() + 2s;
    while (Clock::now() < end) {
        std::size_t at = find(capture.snapshot());
        if (at != std::string::npos) return at;
        std::this_thread::sleep_for(2ms);
    }
    return std::string::npos;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void report(const char* what, const std::vector<double>& v) {
    std::printf("%s: median %.1f ms over %zu trials (", what, median(v), v.size());
    for (double x : v) std::printf(" %.0f", x);
    std::printf(" )\n");
}

} // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::atoi(argv[1]) : 9;
    testsupport::TempDir work;
    std::filesystem::create_directories(work.path("tracks"));
    std::vector<std::string> decoded;
    for (int row = 0; row < 6; ++row) {
        const std::string path = work.path(testsupport::builtInTracks()[row].file);
        testsupport::writeTone(path, captureFormat.rate, captureFormat.channels, 60L * captureFormat.rate,
                               false, 1.0 + 0.25 * row);
        decoded.push_back(testsupport::decodeAll(path));
    }
    const std::size_t leadBytes =
        static_cast<std::size_t>(captureFormat.rate * captureFormat.mixInLeadMs / 1000) * frameBytes;
    testsupport::PulseServer pulse;
    testsupport::XvfbServer xserver(1024, 768);
    if (!pulse.ok() || !xserver.ok()) {
        std::fprintf(stderr, "switch_latency: PulseAudio or Xvfb did not start\n");
        return 1;
    }
    StampedCapture capture(pulse.clientEnvironment());
    auto env = pulse.clientEnvironment();
    env["DISPLAY"] = xserver.name();
    env["SDL_AUDIODRIVER"] = "pulseaudio";
    testsupport::ChildProcess musicdisk({GLASSWING_BINARY}, env, work.path(""));
    if (xserver.findWindow("Glasswing Musicdisk") == 0) {
        std::fprintf(stderr, "switch_latency: no window\n%s", musicdisk.stderrText().c_str());
        return 1;
    }
    auto sounding = [](const std::string& c) {
        return c.size() > 8192 && c.find_first_not_of('\0', c.size() - 8192) != std::string::npos
                   ? c.size()
                   : std::string::npos;
    };
    std::vector<double> pauses, switches;
    for (int trial = 0; trial < trials; ++trial) {
        if (waitFor(capture, sounding) == std::string::npos) break;
        std::this_thread::sleep_for(300ms);
        std::size_t from = capture.size();
        xserver.xdotool({"key", "--delay", "0", "space"});
        auto pressed = Clock::now();
        std::size_t quiet =
            waitFor(capture, [&](const std::string& c) { return silenceFrom(c, from, silenceFrames); });
        if (quiet == std::string::npos) break;
        pauses.push_back(std::chrono::duration<double, std::milli>(capture.arrival(quiet) - pressed).count());
        std::this_thread::sleep_for(200ms);
        xserver.xdotool({"key", "--delay", "0", "space"});
        if (waitFor(capture, sounding) == std::string::npos) break;
        std::this_thread::sleep_for(300ms);

        from = capture.size();
        const bool down = trial % 2 == 0;
        const std::string probe = decoded[down ? 1 : 0].substr(leadBytes, 1024);
        xserver.xdotool({"key", "--delay", "0", down ? "Down" : "Up"});
        pressed = Clock::now();
        std::size_t next = waitFor(capture, [&](const std::string& c) { return c.find(probe, from); });
        if (next == std::string::npos) break;
        switches.push_back(
            std::chrono::duration<double, std::milli>(capture.arrival(next) - pressed).count() -
            captureFormat.mixInLeadMs);
    }
    report("Space to silence", pauses);
    report("Down or Up to the first sample of the next track", switches);
    return pauses.size() == static_cast<std::size_t>(trials) &&
                   switches.size() == static_cast<std::size_t>(trials)
               ? 0
               : 1;
}
