// A private PulseAudio server for tests and benchmarks that listen to what the musicdisk plays
// through a real sound server, across device re-opens: one null sink, "capture", whose monitor
// `parec` records, on a socket in a temporary folder. Nothing global is touched: the server's
// home, runtime and state folders are that folder too, it loads no default modules and never
// exits on its own; it is stopped when the object goes.
// As root, pulseaudio warns ("not intended to be run as root") and runs all the same in this
// per-user mode; `--system` is not needed and would ask for a system user and folders.
#pragma once

#include "tests/support/OggFiles.h"
#include "tests/support/Process.h"

#include <map>
#include <memory>
#include <string>

namespace testsupport {

struct CaptureFormat {
    int rate;
    int channels;
    int frameBytes;
    int latencyMs; // parec's fragment size: what it records arrives within about this
    // When a stream starts or is uncorked, the null sink mixes it in over the few milliseconds it
    // had already rendered ahead as silence, and its monitor passes on only what comes after
    // them (about 6 ms measured): captures are compared from this far into the sound on.
    int mixInLeadMs;
};
// 44.1 kHz stereo 16-bit, the rate of the tracks that tests make, so the sink resamples nothing.
inline constexpr CaptureFormat captureFormat{44100, 2, 4, 10, 20};

class PulseServer {
  public:
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool ok() const { return ready; }
    // Stops the server (and the recorder) under its clients, and starts a new one on the same
    // socket; true when it is ready. Recording starts again with startRecording.
    bool restart();
    // Freezes the server (SIGSTOP) as a server too busy to answer is, and lets it go on (SIGCONT).
    void freeze();
    void thaw();
    // Unloads the null sink, as when a sound card goes away, and loads it again (the default
    // sink once more); recording starts again with startRecording.
    void unloadSink();
    bool reloadSink();
    // What a client needs to reach this server (PULSE_SERVER and a private home).
    std::map<std::string, std::string> clientEnvironment() const;
    // `pactl` against this server, its stdout.
    std::string pactl(const std::vector<std::string>& args) const;

    // Starts recording the sink's monitor into a file, raw S16LE at `captureFormat`. `prompt`
    // asks for `latencyMs`; otherwise the recorder leaves the latency to the server, as a level
    // meter or a recorder on a desktop does, and the sink then renders far ahead (some 2 s) while
    // no stream holds it to less.
    void startRecording(bool prompt = true);
    // Everything recorded so far.
    std::string recorded() const;

  private:
    void start();
    std::string sinkArguments() const;

    TempDir dir;
    std::unique_ptr<ChildProcess> server;
    std::unique_ptr<ChildProcess> recorder;
    bool ready = false;
};

} // namespace testsupport
