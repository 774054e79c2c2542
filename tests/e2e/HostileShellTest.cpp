// Surroundings that once trapped the user: a sound device that cannot open and its box, a display
// that goes away, a closed terminal, a stderr nobody reads, and a state file that is not a plain
// file. In each the musicdisk must quit on Escape or a signal at once, take its boxes with it and
// leave the state file whole.
#include "app/SessionState.h"
#include "tables/WindowTable.h"
#include "tests/e2e/Musicdisk.h"
#include "tests/support/BuiltInTracks.h"
#include "tests/support/OggFiles.h"
#include "tests/support/SessionBus.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace e2e {
namespace {

using namespace app;

// Long enough to catch a hang, the deadline the quit keeps many times over.
constexpr auto quitTimeout = 5s;
constexpr const char* deviceBox = "WaveOut driver";
// The box is a second start of the program, which under the sanitizers and a busy machine may
// take a while to show.
constexpr int boxShowsWithinMs = 30000;

enum class Quit { Escape, Close, Term, Hangup };

int linesWith(const std::string& text, const std::string& part) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos;
    return count;
}

class HostileShellTest : public MusicdiskTest {
  protected:
    std::string statePath() { return sessionStatePath({{"XDG_CONFIG_HOME", configHome}}); }
    // A state file of an earlier run: row 2, placed at (100, 60).
    void rememberEarlierRun() {
        makeConfigHome();
        SessionState earlier;
        earlier.row = 2, earlier.hasPosition = true, earlier.x = 100, earlier.y = 60;
        ASSERT_TRUE(saveSessionState(statePath(), earlier));
    }
    bool stateIsWhole() {
        SessionState state;
        return parseSessionState(readFile(statePath()), testsupport::builtInTrackCount(), state);
    }
    // Environment for a machine with no sound server and no ALSA device.
    std::map<std::string, std::string> noSoundDevice() {
        std::ofstream(emptyAlsaConfig.path("asound.conf")) << "";
        return {{"SDL_AUDIODRIVER", "alsa"},
                {"ALSA_CONFIG_PATH", emptyAlsaConfig.path("asound.conf")},
                {"PULSE_SERVER", "unix:" + emptyAlsaConfig.path("no-server")}};
    }
    void ask(Quit how) {
        switch (how) {
        case Quit::Escape: // to the musicdisk's window, whatever has the focus
            xserver->xdotool({"windowfocus", std::to_string(window)});
            key("Escape");
            break;
        case Quit::Close:
            xserver->requestClose(window);
            break;
        case Quit::Term:
            ::kill(musicdisk->pid(), SIGTERM);
            break;
        case Quit::Hangup:
            ::kill(musicdisk->pid(), SIGHUP);
            break;
        }
    }
    // The processes that show this musicdisk's boxes.
    int boxProcesses(pid_t owner) {
        int count = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
            std::string line = readFile(entry.path().string() + "/cmdline");
            for (char& c : line) c = c == '\0' ? ' ' : c;
            count += line.find("--glasswing-message-box " + std::to_string(owner) + " ") != std::string::npos;
        }
        return count;
    }

    testsupport::TempDir emptyAlsaConfig;
};

TEST_F(HostileShellTest, TheBoxOfADeviceThatCannotOpenHoldsNothingAndGoesWithTheMusicdisk) {
    for (Quit how : {Quit::Escape, Quit::Close, Quit::Term}) {
        SCOPED_TRACE(static_cast<int>(how));
        rememberEarlierRun();
        launch(noSoundDevice());
        ASSERT_NE(xserver->findWindow(deviceBox, boxShowsWithinMs), 0u)
            << "no box; stderr: " << musicdisk->stderrText();
        ASSERT_TRUE(waitForFrames()) << "the box holds the window";
        const pid_t pid = musicdisk->pid();
        ask(how);
        EXPECT_EQ(musicdisk->waitExit(quitTimeout), std::optional<int>(1)) << musicdisk->stderrText();
        EXPECT_TRUE(eventually([&] { return boxProcesses(pid) == 0; }, 2s))
            << "the box outlived the musicdisk";
        EXPECT_EQ(xserver->findWindow(deviceBox, 500), 0u);
        EXPECT_TRUE(stateIsWhole());
        const std::string err = musicdisk->stderrText();
        EXPECT_NE(err.find("waveOutOpen() failed"), std::string::npos) << err;
        musicdisk.reset();
    }
}

TEST_F(HostileShellTest, QuickStepsThroughDamagedTracksOnTheDummyDriverStillQuit) {
    testsupport::TempDir work;
    std::filesystem::create_directories(work.path("tracks"));
    for (int row = 0; row < testsupport::builtInTrackCount(); ++row) {
        testsupport::writeTone(work.path(testsupport::builtInTracks()[row].file), 44100, 2, 44100 * 2);
        // Past the headers: the track opens, then its stream breaks.
        std::fstream file(work.path(testsupport::builtInTracks()[row].file),
                          std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(6000);
        file << std::string(4000, '\x55');
    }
    workDir = work.path("");
    for (Quit how : {Quit::Escape, Quit::Term}) {
        rememberEarlierRun();
        launch({{"SDL_AUDIODRIVER", "dummy"}});
        ASSERT_TRUE(waitForFrames());
        for (int press = 0; press < 20; ++press) key("Down");
        ask(how);
        EXPECT_EQ(musicdisk->waitExit(quitTimeout), std::optional<int>(1)) << musicdisk->stderrText();
        EXPECT_TRUE(stateIsWhole());
        musicdisk.reset();
    }
}

// Xlib's own handler would end the process with exit(), whose destructors join threads from
// wherever the loss was found.
TEST_F(HostileShellTest, ALostDisplayEndsItAtOnceAndTheSessionIsSaved) {
    for (bool withBox : {false, true}) {
        SCOPED_TRACE(withBox ? "with the device's box up" : "playing");
        xserver = std::make_unique<testsupport::XvfbServer>(screenWidth, screenHeight);
        rememberEarlierRun();
        std::filesystem::remove(statePath());
        launch(withBox ? noSoundDevice() : std::map<std::string, std::string>{});
        if (withBox) {
            ASSERT_NE(xserver->findWindow(deviceBox, boxShowsWithinMs), 0u);
        }
        ASSERT_TRUE(waitForFrames());
        const pid_t pid = musicdisk->pid();
        xserver.reset();
        EXPECT_EQ(musicdisk->waitExit(quitTimeout), std::optional<int>(1));
        const std::string err = musicdisk->stderrText();
        EXPECT_EQ(err.find("terminate"), std::string::npos) << err;
        EXPECT_NE(err.find("display is lost"), std::string::npos) << err;
        EXPECT_TRUE(stateIsWhole()) << "the session was not saved";
        EXPECT_TRUE(eventually([&] { return boxProcesses(pid) == 0; }, 2s));
        musicdisk.reset();
    }
    xserver = std::make_unique<testsupport::XvfbServer>(screenWidth, screenHeight);
}

// A closed terminal (SIGHUP) and a stderr whose reader has gone: both must end in a saved session.
TEST_F(HostileShellTest, AHangupOrAStderrNobodyReadsEndsInASavedSession) {
    for (bool closedStderr : {false, true}) {
        SCOPED_TRACE(closedStderr ? "stderr into a pipe nobody reads" : "SIGHUP");
        rememberEarlierRun();
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        close(pipeEnds[0]);
        if (closedStderr) { // the shell points stderr at the pipe, then becomes the musicdisk
            binary = "/bin/sh";
            launch({}, {"-c", "exec \"$0\" 2>&" + std::to_string(pipeEnds[1]), GLASSWING_BINARY});
        } else {
            launch();
        }
        close(pipeEnds[1]);
        ASSERT_TRUE(waitForFrames());
        xserver->xdotool({"windowmove", std::to_string(window), "150", "90"});
        EXPECT_TRUE(eventually([&] {
            int x = 0, y = 0, w = 0, h = 0;
            return xserver->geometry(window, x, y, w, h) && x == 150 && y == 90;
        }));
        ask(closedStderr ? Quit::Escape : Quit::Hangup);
        EXPECT_EQ(musicdisk->waitExit(quitTimeout), std::optional<int>(1));
        SessionState saved;
        ASSERT_TRUE(parseSessionState(readFile(statePath()), testsupport::builtInTrackCount(), saved));
        EXPECT_EQ(saved.x, 150) << "the session was not saved";
        binary = GLASSWING_BINARY;
        musicdisk.reset();
    }
}

// Each says one line, starts at once, quits on Escape and leaves what stands at the path alone.
TEST_F(HostileShellTest, AStateFileThatCannotBeReadOrRemovedIsSaidOnceAndLeftAsItIs) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        std::vector<std::string> args;
        bool configFolder;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, {}, true},
        {"a symbolic link to a FIFO",
         [](const std::string& path) {
             mkfifo((path + ".fifo").c_str(), 0600);
             std::filesystem::create_symlink(path + ".fifo", path);
         },
         {},
         true},
        {"a folder", [](const std::string& path) { std::filesystem::create_directories(path); }, {}, true},
        {"--reset of a folder that is not empty",
         [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); },
         {"--reset"},
         true},
        {"no config folder", nullptr, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeConfigHome();
        const std::string path = statePath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        if (c.make != nullptr) c.make(path);
        std::map<std::string, std::string> env;
        if (!c.configFolder) env = {{"XDG_CONFIG_HOME", ""}, {"HOME", ""}};
        launch(env, c.args);
        ASSERT_TRUE(waitForFrames()) << "start-up is held";
        key("Escape");
        EXPECT_EQ(musicdisk->waitExit(quitTimeout), std::optional<int>(1));
        const std::string err = musicdisk->stderrText();
        EXPECT_EQ(linesWith(err, c.configFolder ? path : "remembered"), 1) << err;
        std::error_code error;
        if (c.make != nullptr) {
            EXPECT_NE(std::filesystem::symlink_status(path, error).type(),
                      std::filesystem::file_type::regular)
                << "replaced";
        }
        musicdisk.reset();
        std::filesystem::remove_all(configHome);
        configHome.clear();
    }
}

// With no track to play the description strip says so, in one line of the bitmap font where a
// description has three, and the media controls see the player stopped.
TEST_F(HostileShellTest, NoTrackThatPlaysIsShownInTheStripAndOverTheBus) {
    testsupport::SessionBus bus;
    ASSERT_TRUE(bus.ok());
    testsupport::TempDir work, elsewhere;
    std::filesystem::create_directories(work.path("tracks"));
    std::filesystem::create_directories(elsewhere.path("data"));
    // A copy of the program with no tracks beside it, so only the folders of the environment count.
    std::filesystem::copy_file(GLASSWING_BINARY, elsewhere.path("glasswing"));
    std::filesystem::permissions(elsewhere.path("glasswing"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const tables::Strip& strip = tables::strips[1];
    const int lineHeight = strip.height / 3;
    for (bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "every track damaged" : "no folder holds a track");
        for (int row = 0; row < testsupport::builtInTrackCount(); ++row)
            if (damaged)
                std::ofstream(work.path(testsupport::builtInTracks()[row].file)) << std::string(3000, 'x');
        workDir = work.path("");
        binary = damaged ? std::string(GLASSWING_BINARY) : elsewhere.path("glasswing");
        launch({{"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                {"XDG_DATA_HOME", elsewhere.path("data")},
                {"XDG_DATA_DIRS", elsewhere.path("data")}});
        ASSERT_TRUE(waitForFrames());
        auto brightRows = [&](const std::vector<std::uint32_t>& shot, int from, int to) {
            int bright = 0;
            for (int y = strip.windowY + from; y < strip.windowY + to; ++y)
                for (int x = strip.windowX; x < strip.windowX + strip.width; ++x) {
                    const std::uint32_t p = shot[static_cast<std::size_t>(y) * tables::windowWidth + x];
                    bright += (p >> 16 & 0xff) > 200 && (p >> 8 & 0xff) > 200 && (p & 0xff) > 200;
                }
            return bright;
        };
        EXPECT_TRUE(eventually([&] {
            const std::vector<std::uint32_t> shot = windowPixels();
            return brightRows(shot, 0, lineHeight + 4) > 40 &&
                   brightRows(shot, lineHeight + 4, strip.height) == 0;
        })) << "the strip does not say that no track plays";
        EXPECT_TRUE(eventually([&] {
            return testsupport::commandOutput({"playerctl", "--player=glasswing", "status"},
                                              {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}) == "Stopped\n";
        })) << "not Stopped over MPRIS";
        const std::string err = musicdisk->stderrText();
        if (!damaged) {
            EXPECT_NE(err.find(elsewhere.path("data")), std::string::npos) << "folders not said: " << err;
        }
        key("Escape");
        EXPECT_EQ(musicdisk->waitExit(quitTimeout), std::optional<int>(1));
        musicdisk.reset();
        for (int row = 0; row < testsupport::builtInTrackCount(); ++row)
            std::filesystem::remove(work.path(testsupport::builtInTracks()[row].file));
    }
    binary = GLASSWING_BINARY;
}

} // namespace
} // namespace e2e
