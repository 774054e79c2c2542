/*
 * Runs pulseaudio as a child process from a script written into a temporary folder, and reaches it
 * with pactl and parec through an environment that names its socket. start() launches the server
 * and polls until the capture sink is the default, which is what ok() reports. The recorder is a
 * second child and a client of the first, so it is dropped before the server stops or the sink is
 * unloaded.
 */
#include "tests/support/PulseServer.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace testsupport {
namespace {

std::map<std::string, std::string> serverEnvironment(const TempDir& dir) {
    // ChildProcess removes variables whose value is empty, so the server sees neither the display
    // nor the session bus of the desktop that runs the tests.
    return {{"HOME", dir.path("")},
            {"XDG_RUNTIME_DIR", dir.path("")},
            {"XDG_CONFIG_HOME", dir.path("config")},
            {"PULSE_RUNTIME_PATH", dir.path("runtime")},
            {"PULSE_STATE_PATH", dir.path("state")},
            {"DISPLAY", ""},
            {"DBUS_SESSION_BUS_ADDRESS", ""}};
}

} // namespace

PulseServer::PulseServer() {
    start();
}

bool PulseServer::restart() {
    recorder.reset();
    server.reset();
    // start() only ever sets this to true, so without the reset a failed restart would still
    // report the earlier success.
    ready = false;
    start();
    return ready;
}

void PulseServer::start() {
    {
        // The inner scope closes the stream, so the script is completely on disk before the server
        // reads it.
        std::ofstream script(dir.path("server.pa"));
        script << "load-module module-null-sink " << sinkArguments() << "\n"
               << "set-default-sink capture\n"
               << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << dir.path("native")
               << "\n";
    }
    server = std::make_unique<ChildProcess>(
        std::vector<std::string>{"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                 "--use-pid-file=no", "--realtime=yes", "--high-priority=yes",
                                 "--log-target=stderr", "-F", dir.path("server.pa")},
        serverEnvironment(dir));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A server that exits early ends the wait at once instead of using up the ten seconds.
    while (std::chrono::steady_clock::now() < deadline && server->running()) {
        // A match shows both that the socket answers and that the sink is the default; until then
        // the output lacks this text and the loop tries again.
        if (pactl({"info"}).find("Default Sink: capture") != std::string::npos) {
            ready = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string PulseServer::sinkArguments() const {
    return "sink_name=capture rate=" + std::to_string(captureFormat.rate) +
           " channels=" + std::to_string(captureFormat.channels);
}

void PulseServer::freeze() {
    kill(server->pid(), SIGSTOP);
}

void PulseServer::thaw() {
    kill(server->pid(), SIGCONT);
}

void PulseServer::unloadSink() {
    recorder.reset();
    pactl({"unload-module", "module-null-sink"});
}

bool PulseServer::reloadSink() {
    pactl({"load-module", "module-null-sink", "sink_name=capture",
           "rate=" + std::to_string(captureFormat.rate),
           "channels=" + std::to_string(captureFormat.channels)});
    pactl({"set-default-sink", "capture"});
    // The output of the two commands above is ignored; the server's own state decides the result.
    return pactl({"info"}).find("Default Sink: capture") != std::string::npos;
}

PulseServer::~PulseServer() {
    recorder.reset();
    server.reset();
}

std::map<std::string, std::string> PulseServer::clientEnvironment() const {
    auto env = serverEnvironment(dir);
    // Without its empty entry DISPLAY is no longer removed, so clients inherit the value of the
    // test process.
    env.erase("DISPLAY");
    env["PULSE_SERVER"] = "unix:" + dir.path("native");
    return env;
}

std::string PulseServer::pactl(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"pactl"};
    argv.insert(argv.end(), args.begin(), args.end());
    return commandOutput(argv, clientEnvironment());
}

void PulseServer::startRecording(bool prompt) {
    const CaptureFormat& f = captureFormat;
    std::vector<std::string> args{"parec",
                                  "--raw",
                                  "--device=capture.monitor",
                                  "--format=s16le",
                                  "--rate=" + std::to_string(f.rate),
                                  "--channels=" + std::to_string(f.channels)};
    if (prompt) args.push_back("--latency-msec=" + std::to_string(f.latencyMs));
    args.push_back(dir.path("capture.raw"));
    recorder = std::make_unique<ChildProcess>(args, clientEnvironment());
}

std::string PulseServer::recorded() const {
    // Reads what has reached the file so far; the recorder may still be writing.
    std::ifstream in(dir.path("capture.raw"), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace testsupport
