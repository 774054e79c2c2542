#include "tests/e2e/Musicdisk.h"

#include "tests/support/BuiltInTracks.h"

#include "tests/support/OggFiles.h"
#include "tests/support/SessionBus.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <map>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace e2e {
namespace {

// Takes off the newline that ends a command's output, so that it compares equal to a bare title or
// status; text of only newlines and spaces becomes empty.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

enum class State { Playing, Paused, Stopped };

const char* statusName(State state) {
    return state == State::Playing ? "Playing" : state == State::Paused ? "Paused" : "Stopped";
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
    // playerctl's exit status: 0 when the player took the call.
    int playerctlStatus(std::vector<std::string> args) {
        args.insert(args.begin(), {"playerctl", "--player=glasswing"});
        return testsupport::runCommand(args, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    }
    double position() { return std::stod("0" + playerctl({"position"})); }
    // A property of the player interface as dbus-send prints it ("double 1", "string \"Playlist\"").
    std::string property(const char* name) {
        std::string reply = testsupport::commandOutput(
            {"dbus-send", "--print-reply=literal", "--dest=org.mpris.MediaPlayer2.glasswing",
             "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Get",
             "string:org.mpris.MediaPlayer2.Player", std::string("string:") + name},
            {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
        reply = trimmed(reply);
        const std::size_t type = reply.find_first_not_of(' ', reply.find("variant") + 7);
        return type == std::string::npos ? reply : reply.substr(type);
    }
    int setProperty(const char* name, const std::string& typedValue) {
        return testsupport::runCommand(
            {"dbus-send", "--print-reply", "--dest=org.mpris.MediaPlayer2.glasswing",
             "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Set",
             "string:org.mpris.MediaPlayer2.Player", std::string("string:") + name, "variant:" + typedValue},
            {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    }
    // Into the state: Play from anywhere plays, Pause after it pauses, Stop stops; a playing
    // track has played a little.
    bool enter(State state) {
        if (state != State::Stopped && playerctlStatus({"play"}) != 0) return false;
        if (state == State::Paused && playerctlStatus({"pause"}) != 0) return false;
        if (state == State::Stopped && playerctlStatus({"stop"}) != 0) return false;
        if (!playerctlSays({"status"}, statusName(state))) return false;
        return state != State::Playing || eventually([&] { return position() > 0.3; });
    }
    // Where the capture stood. SDL's disk writer starts its file afresh whenever the device is
    // opened again: a capture that shrank since the last look, or begins otherwise, is a new
    // one, to be searched from its start.
    struct Capture {
        std::size_t searchFrom, lastSize;
        std::string beginning;
    };
    Capture capture() {
        std::string heard = readFile(audioPath);
        return {heard.size(), heard.size(), heard.substr(0, 44100 * 4)};
    }
    bool heardSince(Capture& then, const std::string& probe) {
        std::string heard = readFile(audioPath);
        if (heard.size() < then.lastSize || heard.compare(0, then.beginning.size(), then.beginning) != 0)
            then.searchFrom = 0, then.beginning.clear();
        then.lastSize = heard.size();
        return heard.find(probe, then.searchFrom) != std::string::npos;
    }
    int row() {
        const std::string title = playerctl({"metadata", "xesam:title"});
        for (int r = 0; r < testsupport::builtInTrackCount(); ++r)
            if (title == testsupport::builtInTracks()[r].title) return r;
        return -1;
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
    EXPECT_TRUE(playerctlSays({"metadata", "xesam:title"}, testsupport::builtInTracks()[0].title));
    const std::string samples = decodedTrack(0);
    EXPECT_EQ(playerctl({"metadata", "mpris:length"}),
              std::to_string(static_cast<long long>(samples.size() / 4 * 1000000.0 / 44100)));

    playerctl({"next"});
    EXPECT_TRUE(playerctlSays({"metadata", "xesam:title"}, testsupport::builtInTracks()[1].title));
    EXPECT_TRUE(heard(audioPath, trackOpening(1))) << "the next track never reached the device";

    key("XF86AudioNext");
    EXPECT_TRUE(playerctlSays({"metadata", "xesam:title"}, testsupport::builtInTracks()[2].title))
        << "the media key did nothing";
}

TEST_F(MprisTest, PlayPauseSilencesAndResumesAndStatusFollowsTheWindow) {
    launchOnBus();
    ASSERT_TRUE(heard(audioPath, trackOpening(0)));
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
        ASSERT_TRUE(heard(audioPath, trackOpening(0))) << name;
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

// What the played position does after an action.
enum class Then {
    Runs,     // goes on from where it was
    Holds,    // stays where it was
    Restarts, // the track is heard again from its beginning
    Zero,     // reads 0 and stays there
};

struct ActionCase {
    const char* name;
    std::vector<std::string> playerctl; // the call, or empty for a property set
    const char* property = nullptr;     // the property set, its dbus-send value and what it then reads
    const char* value = nullptr;
    const char* reads = nullptr;
};

struct Outcome {
    State to;
    int rowStep;
    Then position;
};

// What each action does in each state. Property sets change neither state nor track.
Outcome expected(const ActionCase& action, State from) {
    const Then still = from == State::Playing ? Then::Runs : from == State::Paused ? Then::Holds : Then::Zero;
    const std::string name = action.name;
    if (name == "Play") return {State::Playing, 0, from == State::Stopped ? Then::Restarts : Then::Runs};
    if (name == "Pause")
        return {from == State::Stopped ? State::Stopped : State::Paused, 0,
                still == Then::Runs ? Then::Holds : still};
    if (name == "PlayPause")
        return from == State::Playing  ? Outcome{State::Paused, 0, Then::Holds}
               : from == State::Paused ? Outcome{State::Playing, 0, Then::Runs}
                                       : Outcome{State::Playing, 0, Then::Restarts};
    if (name == "Stop") return {State::Stopped, 0, Then::Zero};
    if (name == "Next") return {State::Playing, 1, Then::Restarts};
    if (name == "Previous") return {State::Playing, -1, Then::Restarts};
    return {from, 0, still};
}

// Every method and every writable property of the player, in each of the three states, through
// playerctl and dbus-send as a desktop's controls would call them. The state, the row, the
// position and what is heard must follow; no call may fail.
TEST_F(MprisTest, EveryActionInEveryStateDoesWhatTheControlsExpect) {
    const std::vector<ActionCase> actions = {
        {"Play", {"play"}},
        {"Pause", {"pause"}},
        {"PlayPause", {"play-pause"}},
        {"Stop", {"stop"}},
        {"Next", {"next"}},
        {"Previous", {"previous"}},
        {"Volume", {}, "Volume", "double:0.5", "double 0.5"},
        {"Rate 1", {}, "Rate", "double:1.0", "double 1"},
        {"Rate 2 is ignored", {}, "Rate", "double:2.0", "double 1"},
        {"LoopStatus None is ignored", {}, "LoopStatus", "string:None", "Playlist"},
        {"Shuffle on is ignored", {}, "Shuffle", "boolean:true", "boolean false"},
    };
    launchOnBus();
    ASSERT_TRUE(playerctlSays({"status"}, "Playing"));
    for (State from : {State::Playing, State::Paused, State::Stopped}) {
        for (const ActionCase& action : actions) {
            SCOPED_TRACE(std::string(action.name) + " when " + statusName(from));
            ASSERT_TRUE(enter(from));
            const int rowBefore = row();
            const double was = position();
            const Outcome want = expected(action, from);
            const int rowAfter = (rowBefore + want.rowStep + testsupport::builtInTrackCount()) %
                                 testsupport::builtInTrackCount();
            const std::string opening = trackOpening(rowAfter).substr(0, 44100 / 4 * 4);
            Capture before = capture();

            if (action.property)
                EXPECT_EQ(setProperty(action.property, action.value), 0);
            else
                EXPECT_EQ(playerctlStatus(action.playerctl), 0);

            EXPECT_TRUE(playerctlSays({"status"}, statusName(want.to))) << playerctl({"status"});
            EXPECT_TRUE(eventually([&] { return row() == rowAfter; })) << row();
            if (action.reads) {
                EXPECT_EQ(property(action.property), action.reads);
            }
            const double after = position();
            switch (want.position) {
            case Then::Runs:
                EXPECT_GT(after, was - 0.1); // not back to the start (playerctl rounds its reading)
                EXPECT_TRUE(eventually([&] { return position() > after; })) << "the position stands still";
                break;
            case Then::Holds: {
                std::this_thread::sleep_for(500ms);
                EXPECT_EQ(position(), after);
                EXPECT_NEAR(after, was, 0.5);
                break;
            }
            case Then::Restarts: {
                EXPECT_TRUE(eventually([&] { return heardSince(before, opening); }))
                    << "the track did not start from its beginning";
                EXPECT_LT(position(), 5.0);
                EXPECT_TRUE(eventually([&] { return position() > 0; }));
                break;
            }
            case Then::Zero:
                std::this_thread::sleep_for(500ms);
                EXPECT_EQ(position(), 0.0);
                break;
            }
            // The volume reaches the samples: what comes next is compared with the decode at full.
            if (action.property != nullptr && std::string(action.property) == "Volume") {
                EXPECT_EQ(setProperty("Volume", "double:1.0"), 0);
            }
        }
    }
    EXPECT_TRUE(musicdisk->running());
}

// The position moves with the music (the device's played samples, paced in real time by SDL's
// disk writer), Volume reads back what was set, and Stop is Stopped.
TEST_F(MprisTest, PlayerctlPositionVolumeAndStopAnswerAsAsked) {
    launchOnBus();
    ASSERT_TRUE(playerctlSays({"status"}, "Playing"));
    ASSERT_TRUE(eventually([&] { return position() > 0.5; }));
    const double start = position();
    std::this_thread::sleep_for(2s);
    const double moved = position() - start;
    EXPECT_GT(moved, 1.0) << "2 s of playing moved the position by " << moved << " s";
    EXPECT_LT(moved, 4.0) << "2 s of playing moved the position by " << moved << " s";

    EXPECT_EQ(playerctlStatus({"volume", "0.5"}), 0);
    EXPECT_EQ(playerctl({"volume"}), "0.500000");

    testsupport::TempDir followDir;
    const std::string seeked = followDir.path("seeked");
    testsupport::ChildProcess monitor(
        {"sh", "-c",
         "exec dbus-monitor \"type='signal',interface='org.mpris.MediaPlayer2.Player',member='Seeked'\" > " +
             seeked},
        {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    ASSERT_TRUE(eventually([&] { return readFile(seeked).find("NameAcquired") != std::string::npos; }));
    EXPECT_EQ(playerctlStatus({"stop"}), 0);
    EXPECT_TRUE(playerctlSays({"status"}, "Stopped"));
    EXPECT_EQ(position(), 0.0);
    EXPECT_TRUE(eventually([&] { return readFile(seeked).find("int64 0") != std::string::npos; }))
        << "no Seeked to 0 at the stop: " << readFile(seeked);
}

// A follower that only listens to PropertiesChanged sees every new track with its own length:
// the title, the id and the length arrive together.
TEST_F(MprisTest, EveryTrackChangeSignalsTheNewTitleWithItsOwnLength) {
    launchOnBus();
    ASSERT_TRUE(playerctlSays({"status"}, "Playing"));
    testsupport::TempDir followDir;
    const std::string followed = followDir.path("metadata");
    testsupport::ChildProcess follower(
        {"sh", "-c",
         "exec playerctl --player=glasswing --follow metadata --format '{{mpris:trackid}} {{xesam:title}} "
         "{{mpris:length}}' > " +
             followed},
        {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    ASSERT_TRUE(eventually([&] { return !readFile(followed).empty(); }));
    std::map<std::string, std::string> lengthOf;
    for (int r = 0; r < testsupport::builtInTrackCount(); ++r) {
        const std::string samples = decodedTrack(r);
        lengthOf[testsupport::builtInTracks()[r].title] =
            std::to_string(static_cast<long long>(samples.size() / 4 * 1000000.0 / 44100));
    }
    for (const char* step : {"next", "next", "previous"}) {
        const std::size_t seen = readFile(followed).size();
        playerctl({step});
        ASSERT_TRUE(eventually([&] { return readFile(followed).size() > seen; })) << step;
    }
    std::istringstream lines(readFile(followed));
    std::string line;
    int changes = 0;
    while (std::getline(lines, line)) {
        SCOPED_TRACE(line);
        const std::size_t space = line.find(' '), last = line.rfind(' ');
        ASSERT_NE(space, last);
        std::string id = line.substr(0, space);
        id.erase(std::remove(id.begin(), id.end(), '\''), id.end()); // playerctl quotes object paths
        const std::string title = line.substr(space + 1, last - space - 1);
        ASSERT_TRUE(lengthOf.count(title));
        EXPECT_EQ(line.substr(last + 1), lengthOf[title]);
        int r = 0;
        while (testsupport::builtInTracks()[r].title != title) ++r;
        EXPECT_EQ(id, "/org/glasswing/track/" + std::to_string(r));
        ++changes;
    }
    EXPECT_GE(changes, 4);
}
} // namespace
} // namespace e2e
