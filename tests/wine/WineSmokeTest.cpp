// The Windows build as a user would meet it, under Wine on a private Xvfb: glasswing.exe of the
// Windows build folder, started there with the tracks beside it, its sound going to SDL's disk
// writer. What it shows outside the strips must be what the Linux build shows on the same screen,
// what it plays must be the track sample for sample, and it must take the keys as the Linux one.
// Wine's prefix and settings come from the environment (scripts/windows-test.sh prepares them).
#include "tables/Window.h"
#include "tests/e2e/Musicdisk.h"

#include <chrono>
#include <filesystem>

using namespace std::chrono_literals;

namespace e2e {
namespace {

constexpr std::uint32_t red = 0xff0000;

class WineSmokeTest : public MusicdiskTest {
  protected:
    void TearDown() override {
        MusicdiskTest::TearDown();
        if (background != 0) xserver->destroyWindow(background);
    }
    // Starts glasswing.exe under Wine; a start of Wine takes longer than one of the Linux build.
    void launchWindows() {
        binary = GLASSWING_WINE;
        workDir = GLASSWING_WINDOWS_BUILD;
        windowTimeoutMs = 60000;
        launch({}, {std::string(GLASSWING_WINDOWS_BUILD) + "/glasswing.exe"});
    }
    void expectPlacedCentred() {
        int x = 0, y = 0, w = 0, h = 0, screenWidth = 0, screenHeight = 0;
        EXPECT_TRUE(eventually([&] {
            return xserver->geometry(window, x, y, w, h) && w == tables::windowWidth && h == tables::windowHeight;
        }));
        ASSERT_FALSE(xserver->xwdRoot(screenWidth, screenHeight).empty());
        EXPECT_EQ(x, (screenWidth - tables::windowWidth) / 2);
        EXPECT_EQ(y, (screenHeight - tables::windowHeight) / 2);
    }
    testsupport::XWindow background = 0;
};

TEST_F(WineSmokeTest, ShowsTheLinuxBuildsPictureOutsideTheStrips) {
    background = xserver->desktopWindow(red);
    launch();
    ASSERT_TRUE(waitForFrames()) << musicdisk->stderrText();
    std::map<int, std::uint32_t> linux;
    ASSERT_TRUE(eventually([&] {
        linux = skinOnScreen();
        return linux.size() > 0 && linux == skinOnScreen();
    }));
    musicdisk.reset();
    std::filesystem::remove_all(configHome); // a first start again, with nothing remembered
    configHome.clear();

    launchWindows();
    expectPlacedCentred();
    ASSERT_TRUE(waitForFrames()) << musicdisk->stderrText();
    std::map<int, std::uint32_t> windows;
    bool same = eventually([&] {
        windows = skinOnScreen();
        return windows == linux;
    });
    if (same) return;
    int differing = 0, first = -1;
    for (auto [i, pixel] : windows)
        if (linux.count(i) == 0 || linux[i] != pixel) {
            differing++;
            if (first < 0) first = i;
        }
    ASSERT_GE(first, 0) << "Wine shows " << windows.size() << " pixels outside the strips, Linux " << linux.size();
    ADD_FAILURE() << differing << " pixels differ, the first at (" << first % tables::windowWidth << ", "
                  << first / tables::windowWidth << "): " << std::hex << windows[first] << " under Wine, "
                  << linux[first] << " on Linux";
}

TEST_F(WineSmokeTest, PlaysTheTrackExactlyTakesDownAndEndsWithOneOnEscape) {
    launchWindows();
    expectPlacedCentred();
    std::string track = decodedTrack("hollowmere.ogg");
    std::size_t sound = track.find_first_not_of('\0');
    sound -= sound % 4;
    ASSERT_TRUE(heard(audioPath, track.substr(sound + 44100 * 4, 4096), 60s)) << musicdisk->stderrText();
    ASSERT_TRUE(waitForFrames());

    key("Down");
    std::string next = decodedTrack("mere2.ogg");
    std::size_t nextSound = next.find_first_not_of('\0');
    nextSound -= nextSound % 4;
    EXPECT_TRUE(heard(audioPath, next.substr(nextSound + 44100, 4096), 30s)) << "Down did not switch the track";

    key("Escape");
    auto status = musicdisk->waitExit(30s);
    ASSERT_TRUE(status.has_value()) << "Escape did not end it";
    EXPECT_EQ(*status, 1);
    // The selected title is the one Down stepped to: the remembered session says so.
    EXPECT_NE(readFile(configHome + "/glasswing/state").find("\nrow 1\n"), std::string::npos);
    // What the device played starts with the track's first second, after any silence SDL played
    // before the first buffer arrived.
    std::string played = readFile(audioPath);
    std::size_t start = played.find_first_not_of('\0');
    ASSERT_NE(start, std::string::npos) << "only silence was played";
    start -= start % 4;
    ASSERT_GE(played.size() - start, 44100u * 4);
    EXPECT_EQ(played.substr(start, 44100 * 4), track.substr(sound, 44100 * 4));
}

} // namespace
} // namespace e2e
