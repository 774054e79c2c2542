// The Windows build as a user would meet it, under Wine on a private Xvfb: glasswing.exe of the
// Windows build folder, started there with the tracks beside it, its sound going to SDL's disk
// writer. It must be placed as the Linux build is, paint outside the strips what the Linux build
// paints, play the track sample for sample and take the keys as the Linux one does.
// Wine's prefix and settings come from the environment (scripts/windows-test.sh prepares them).
#include "tables/Window.h"
#include "tests/e2e/Musicdisk.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

using namespace std::chrono_literals;

namespace e2e {
namespace {

class WineSmokeTest : public MusicdiskTest {
  protected:
    // Starts glasswing.exe under Wine; a start of Wine takes longer than one of the Linux build.
    void launchWindows(std::map<std::string, std::string> env = {}) {
        binary = GLASSWING_WINE;
        workDir = GLASSWING_WINDOWS_BUILD;
        windowTimeoutMs = 60000;
        launch(std::move(env), {std::string(GLASSWING_WINDOWS_BUILD) + "/glasswing.exe"});
    }
    // The window is made at the canvas size, then sized and moved, in two steps.
    void expectPlacedCentred() {
        int x = 0, y = 0, w = 0, h = 0;
        EXPECT_TRUE(eventually([&] {
            return xserver->geometry(window, x, y, w, h) && w == tables::windowWidth &&
                   h == tables::windowHeight && x == (screenWidth - tables::windowWidth) / 2 &&
                   y == (screenHeight - tables::windowHeight) / 2;
        })) << "the window is "
            << w << " x " << h << " at (" << x << ", " << y << ")";
    }
};

// The window's own pixels outside the strips that are not cut out by the key: what the skin
// paints there, without what lies behind or a compositor's blend.
std::map<int, std::uint32_t> paintedSkin(const std::vector<std::uint32_t>& contents) {
    std::map<int, std::uint32_t> out;
    for (int y = 0; y < tables::windowHeight; ++y)
        for (int x = 0; x < tables::windowWidth; ++x) {
            const int i = y * tables::windowWidth + x;
            if (!inStrip(x, y) && static_cast<std::size_t>(i) < contents.size() &&
                contents[i] != tables::keyColour)
                out[i] = contents[i];
        }
    return out;
}

TEST_F(WineSmokeTest, PaintsTheLinuxBuildsSkinOutsideTheStrips) {
    launch();
    ASSERT_TRUE(waitForFrames()) << musicdisk->stderrText();
    const std::map<int, std::uint32_t> linux = paintedSkin(xserver->windowContents(window));
    ASSERT_FALSE(linux.empty());
    musicdisk.reset();
    std::filesystem::remove_all(configHome); // a first start again, with nothing remembered
    configHome.clear();

    launchWindows();
    expectPlacedCentred();
    ASSERT_TRUE(waitForFrames()) << musicdisk->stderrText();
    std::vector<std::uint32_t> windows;
    bool same = eventually([&] {
        windows = xserver->windowContents(window);
        return std::all_of(linux.begin(), linux.end(), [&](const auto& pixel) {
            return static_cast<std::size_t>(pixel.first) < windows.size() &&
                   windows[pixel.first] == pixel.second;
        });
    });
    if (same) return;
    int differing = 0, first = -1;
    for (auto [i, pixel] : linux)
        if (static_cast<std::size_t>(i) >= windows.size() || windows[i] != pixel) {
            differing++;
            if (first < 0) first = i;
        }
    ADD_FAILURE() << differing << " of " << linux.size() << " pixels differ, the first at ("
                  << first % tables::windowWidth << ", " << first / tables::windowWidth << "): " << std::hex
                  << (static_cast<std::size_t>(first) < windows.size() ? windows[first] : 0u)
                  << " under Wine, " << linux.at(first) << " on Linux";
}

TEST_F(WineSmokeTest, PlaysTheFirstTrackSampleForSampleAndEndsWithOneOnEscape) {
    launchWindows();
    expectPlacedCentred();
    std::string track = decodedTrack("hollowmere.ogg");
    std::size_t sound = track.find_first_not_of('\0');
    sound -= sound % 4;
    ASSERT_TRUE(heard(audioPath, track.substr(sound + 44100 * 4, 4096), 60s)) << musicdisk->stderrText();
    ASSERT_TRUE(waitForFrames());
    key("Escape");
    auto status = musicdisk->waitExit(30s);
    ASSERT_TRUE(status.has_value()) << "Escape did not end it";
    EXPECT_EQ(*status, 1);
    // What the device played starts with the track's first second, after any silence SDL played
    // before the first buffer arrived.
    std::string played = readFile(audioPath);
    std::size_t start = played.find_first_not_of('\0');
    ASSERT_NE(start, std::string::npos) << "only silence was played";
    start -= start % 4;
    ASSERT_GE(played.size() - start, 44100u * 4);
    int differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < 44100 * 4; i += 2)
        if (played.compare(start + i, 2, track, sound + i, 2) != 0 && differing++ == 0) first = i / 2;
    EXPECT_EQ(differing, 0) << "samples differ from the reference decode, the first at sample " << first;
}

// Without the disk writer: on Windows SDL opens its file for one writer only, and the next
// track's stream opens while the last one's is still being let go.
TEST_F(WineSmokeTest, DownSelectsTheNextTitle) {
    launchWindows({{"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_TRUE(waitForFrames()) << musicdisk->stderrText();
    key("Down");
    key("Escape");
    auto status = musicdisk->waitExit(30s);
    ASSERT_TRUE(status.has_value()) << "Escape did not end it";
    EXPECT_EQ(*status, 1);
    // The remembered session names the row Down stepped to.
    EXPECT_NE(readFile(configHome + "/glasswing/state").find("\nrow 1\n"), std::string::npos)
        << readFile(configHome + "/glasswing/state");
}

} // namespace
} // namespace e2e
