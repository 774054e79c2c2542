/*
 * Checks that the musicdisk carries its row and window place from one run to the next through a
 * state file, and when it ignores that file. One test makes the state by using the program,
 * quitting and starting it again. The other writes the file itself before each start. Both judge
 * the result by the window's geometry, the sound written to audioPath and the lines on stderr.
 */
#include "tests/e2e/Musicdisk.h"

#include "app/SessionState.h"
#include "presentation/Playlist.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

using namespace std::chrono_literals;

namespace e2e {
namespace {

using namespace app;

// The lines on stderr about the state file (SDL's disk writer announces itself too, and the
// musicdisk says when there is no session bus).
int stateLines(const std::string& err) {
    int count = 0;
    // With "a\nstate", at goes from 0 to 2. A last line without a newline makes find return npos,
    // and npos + 1 would wrap to 0 and start over, so the break below ends the loop first.
    for (std::size_t at = 0; at < err.size(); at = err.find('\n', at) + 1) {
        if (err.substr(at, err.find('\n', at) - at).find("state") != std::string::npos) ++count;
        if (err.find('\n', at) == std::string::npos) break;
    }
    return count;
}

class SessionTest : public MusicdiskTest {
  protected:
    bool placedAt(int wantX, int wantY) {
        return eventually(
            [&] {
                int x = -1, y = -1, w = 0, h = 0;
                xserver->geometry(window, x, y, w, h);
                return x == wantX && y == wantY;
            },
            10s, 20ms);
    }
    // Waits for the process to end, so that the next launch() meets what this run left behind.
    void quit() {
        key("Escape");
        ASSERT_EQ(musicdisk->waitExit(10s), std::optional<int>(1));
    }
    std::string statePath() { return sessionStatePath({{"XDG_CONFIG_HOME", configHome}}); }
};

TEST_F(SessionTest, TheNextStartReturnsToTheRowAndThePlaceItWasLeftAt) {
    launch();
    // Each key waits until the row before it is heard, so the two presses count as two separate
    // steps.
    ASSERT_TRUE(heard(audioPath, trackOpening(0)));
    key("Down");
    ASSERT_TRUE(heard(audioPath, trackOpening(1)));
    key("Down");
    ASSERT_TRUE(heard(audioPath, trackOpening(2))) << "row 2 never played";
    xserver->xdotool({"windowmove", std::to_string(window), "100", "60"});
    ASSERT_TRUE(placedAt(100, 60));
    quit();

    launch();
    EXPECT_TRUE(placedAt(100, 60)) << "not back where it was left";
    EXPECT_TRUE(heard(audioPath, trackOpening(2))) << "row 2 is not playing again";
    // Searched only once row 2 has been heard, when a wrongly started first row would already have
    // left its sound in the file.
    EXPECT_EQ(readFile(audioPath).find(trackOpening(0).substr(44100, 4096)), std::string::npos)
        << "the first row played before the remembered one";
    EXPECT_EQ(stateLines(musicdisk->stderrText()), 0) << musicdisk->stderrText();
}

TEST_F(SessionTest, ADamagedFileAnUnseenPlaceOrResetStartFresh) {
    // The fixed seed gives the same noise on every run.
    std::mt19937 random(7);
    std::string noise(300, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    SessionState offScreen;
    offScreen.row = 1, offScreen.hasPosition = true, offScreen.x = 5000, offScreen.y = -3000;
    // On the screen by a corner that the skin leaves in the key colour: nothing of the window shows.
    SessionState cornerOnly;
    // At -360 a 400 x 400 window keeps only its last 40 x 40 pixels on the screen.
    cornerOnly.row = 1, cornerOnly.hasPosition = true, cornerOnly.x = -360, cornerOnly.y = -360;
    SessionState remembered;
    // Row and place are both usable, so only --reset can explain a fresh start.
    remembered.row = 3, remembered.hasPosition = true, remembered.x = 10, remembered.y = 10;
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> args;
        int row;
        int stderrLines;
    };
    // A place that cannot be seen costs only the place: row 1 is still expected, without a word on
    // stderr. Random bytes lose the row too and are reported in one line.
    const std::vector<Case> cases = {
        {"random bytes", noise, {}, 0, 1},
        {"off every screen", formatSessionState(offScreen), {}, 1, 0},
        {"only a transparent corner on the screen", formatSessionState(cornerOnly), {}, 1, 0},
        {"--reset", formatSessionState(remembered), {"--reset"}, 0, 0},
    };
    for (const Case& c : cases) {
        makeConfigHome();
        std::filesystem::create_directories(std::filesystem::path(statePath()).parent_path());
        // The temporary stream closes at the end of this statement, so the content is in the file
        // before launch().
        std::ofstream(statePath(), std::ios::binary | std::ios::trunc) << c.content;
        launch({}, c.args);
        EXPECT_TRUE(placedAt(312, 184)) << c.name << ": not centred";
        EXPECT_TRUE(heard(audioPath, trackOpening(c.row)))
            << c.name << ": row " << c.row << " is not playing";
        // The remembered place would be taken before the sound starts: the window stays centred.
        int x = 0, y = 0, w = 0, h = 0;
        xserver->geometry(window, x, y, w, h);
        EXPECT_TRUE(x == 312 && y == 184) << c.name << ": moved to " << x << "," << y;
        std::string err = musicdisk->stderrText();
        EXPECT_EQ(stateLines(err), c.stderrLines) << c.name << ": " << err;
        quit();
    }
}

} // namespace
} // namespace e2e
