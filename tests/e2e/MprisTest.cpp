#include "tests/e2e/Musicdisk.h"

#include "presentation/Playlist.h"
#include "tests/support/OggFiles.h"
#include "tests/support/SessionBus.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <thread>

using namespace std::chrono_literals;

namespace e2e {
namespace {

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// The first seconds of a row's track, as the device plays them.
std::string trackStart(int row) {
    std::string track = decodedTrack(row);
    std::size_t sound = track.find_first_not_of('\0');
    sound -= sound % 4;
    return track.substr(sound, 44100 * 4);
}

bool eventually(const std::function<bool()>& check) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
        if (check()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

class MprisTest : public MusicdiskTest {
  protected:
    void SetUp() override { ASSERT_TRUE(bus.ok()) << "dbus-daemon did not start"; }
    void launchOnBus() { launch({{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}); }
    std::string playerctl(std::vector<std::string> args) {
        args.insert(args.begin(), {"playerctl", "--player=glasswing"});
        return trimmed(testsupport::commandOutput(args, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}));
    }
    bool playerctlSays(const std::vector<std::string>& args, const std::string& expected) {
        return eventually([&] { return playerctl(args) == expected; });
    }

    testsupport::SessionBus bus;
};

TEST_F(MprisTest, PlayerctlSeesTheSelectedTrackAndSwitchesIt) {
    launchOnBus();
    ASSERT_TRUE(eventually([&] {
        std::string list =
            testsupport::commandOutput({"playerctl", "-l"}, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
        return list.find("glasswing") != std::string::npos;
    })) << "playerctl -l does not list glasswing";
    EXPECT_TRUE(playerctlSays({"metadata", "xesam:title"}, tables::trackRows[0].title));
    const std::string samples = decodedTrack(0);
    EXPECT_EQ(playerctl({"metadata", "mpris:length"}),
              std::to_string(static_cast<long long>(samples.size() / 4 * 1000000.0 / 44100)));

    playerctl({"next"});
    EXPECT_TRUE(playerctlSays({"metadata", "xesam:title"}, tables::trackRows[1].title));
    EXPECT_TRUE(heard(audioPath, trackStart(1))) << "the next track never reached the device";

    key("XF86AudioNext");
    EXPECT_TRUE(playerctlSays({"metadata", "xesam:title"}, tables::trackRows[2].title))
        << "the media key did nothing";
}

TEST_F(MprisTest, PlayPauseSilencesAndResumesAndStatusFollowsTheWindow) {
    launchOnBus();
    ASSERT_TRUE(heard(audioPath, trackStart(0)));
    ASSERT_TRUE(playerctlSays({"status"}, "Playing"));

    playerctl({"play-pause"});
    EXPECT_TRUE(playerctlSays({"status"}, "Paused"));
    const std::size_t pausedAt = readFile(audioPath).size();
    const std::string halfSecondOfSilence(44100 * 2, '\0');
    ASSERT_TRUE(eventually([&] {
        return readFile(audioPath).find(halfSecondOfSilence, pausedAt) != std::string::npos;
    })) << "play-pause did not silence the music";
    const std::size_t silent = readFile(audioPath).find(halfSecondOfSilence, pausedAt);
    playerctl({"play-pause"});
    EXPECT_TRUE(playerctlSays({"status"}, "Playing"));
    EXPECT_TRUE(eventually([&] {
        std::string played = readFile(audioPath);
        return played.find_first_not_of('\0', silent + halfSecondOfSilence.size()) != std::string::npos;
    })) << "play-pause did not resume the music";

    // A follower hears of the change by the PropertiesChanged signal alone.
    testsupport::TempDir followDir;
    const std::string followed = followDir.path("status");
    testsupport::ChildProcess follower(
        {"sh", "-c", "exec playerctl --player=glasswing --follow status > " + followed},
        {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    ASSERT_TRUE(eventually([&] { return readFile(followed) == "Playing\n"; })) << readFile(followed);
    key("space");
    EXPECT_TRUE(eventually([&] { return readFile(followed) == "Playing\nPaused\n"; }))
        << "Space in the window was not signalled: " << readFile(followed);
    EXPECT_EQ(playerctl({"status"}), "Paused");
    key("space");
    EXPECT_TRUE(playerctlSays({"status"}, "Playing"));

    testsupport::runCommand({"dbus-send", "--session", "--type=method_call",
                             "--dest=org.mpris.MediaPlayer2.glasswing", "/org/mpris/MediaPlayer2",
                             "org.mpris.MediaPlayer2.Quit"},
                            {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    EXPECT_EQ(musicdisk->waitExit(10s), std::optional<int>(1));
}

// Nothing the musicdisk starts may outlive it, on a session bus or without one (where a D-Bus
// library would otherwise launch a bus daemon of its own for the display).
TEST_F(MprisTest, NoProcessOutlivesTheMusicdisk) {
    testsupport::TempDir runtime; // an XDG_RUNTIME_DIR without a bus socket in it
    const std::vector<std::pair<const char*, std::map<std::string, std::string>>> cases = {
        {"on a session bus", {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}},
        {"without a session bus", {{"DBUS_SESSION_BUS_ADDRESS", ""}, {"XDG_RUNTIME_DIR", runtime.path("")}}},
    };
    for (const auto& [name, env] : cases) {
        const std::set<int> before = testsupport::processesOnDisplay(xserver->name());
        launch(env);
        ASSERT_TRUE(heard(audioPath, trackStart(0))) << name;
        key("Escape");
        ASSERT_EQ(musicdisk->waitExit(10s), std::optional<int>(1)) << name;
        std::set<int> left = testsupport::processesOnDisplay(xserver->name());
        for (int pid : before) left.erase(pid);
        EXPECT_TRUE(left.empty()) << name << ": " << left.size() << " process(es) left, the first "
                                  << *left.begin() << ": "
                                  << testsupport::commandOutput(
                                         {"ps", "-o", "args=", "-p", std::to_string(*left.begin())});
        for (int pid : left) kill(pid, SIGTERM); // they run on this test's display: its own
        std::string err = musicdisk->stderrText();
        int ownLines = 0;
        for (std::size_t at = err.find("Glasswing:"); at != std::string::npos;
             at = err.find("Glasswing:", at + 1))
            ++ownLines;
        EXPECT_LE(ownLines, 1) << name << ": " << err;
    }
}

} // namespace
} // namespace e2e
