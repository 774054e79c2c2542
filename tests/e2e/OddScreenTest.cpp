// Screens of other depths than 24 bits: on a 16-bit screen, with the X server's shared-memory
// images and without, the window shows the same skin as on a 24-bit one, as far as 16 bits can
// hold it; an 8-bit screen, whose palette SDL cannot fill, is refused with the reason.
#include "tables/WindowTable.h"
#include "tests/e2e/Musicdisk.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace e2e {
namespace {

// A 0xRRGGBB pixel with only the bits a 16-bit (5-6-5) screen keeps.
std::uint32_t as565(std::uint32_t rgb) {
    return rgb & 0xf8fcf8u;
}

class OddScreenTest : public MusicdiskTest {
  protected:
    // Starts the musicdisk on a screen of its own and returns the window's pixels once frames come.
    std::vector<std::uint32_t> shownOn(int depth, const std::vector<std::string>& serverArgs) {
        musicdisk.reset();
        xserver = std::make_unique<testsupport::XvfbServer>(1024, 768, depth, serverArgs);
        launch();
        if (window == 0) return {};
        EXPECT_TRUE(waitForFrames()) << "stderr: " << musicdisk->stderrText();
        return windowPixels();
    }
};

TEST_F(OddScreenTest, ASixteenBitScreenShowsTheSkinOfATwentyFourBitOne) {
    const std::vector<std::uint32_t> reference = shownOn(24, {});
    ASSERT_EQ(reference.size(), static_cast<std::size_t>(tables::windowWidth) * tables::windowHeight);
    for (const char* sharedMemory : {"+extension", "-extension"}) {
        SCOPED_TRACE(std::string(sharedMemory) + " MIT-SHM");
        const std::vector<std::uint32_t> shown = shownOn(16, {sharedMemory, "MIT-SHM"});
        ASSERT_EQ(shown.size(), reference.size());
        int differing = 0;
        for (int y = 0; y < tables::windowHeight; ++y)
            for (int x = 0; x < tables::windowWidth; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * tables::windowWidth + x;
                if (!inStrip(x, y) && as565(shown[i]) != as565(reference[i])) ++differing;
            }
        EXPECT_EQ(differing, 0);
        ASSERT_TRUE(musicdisk->running()) << musicdisk->stderrText();
    }
}

TEST_F(OddScreenTest, AnEightBitScreenIsRefusedWithTheReason) {
    musicdisk.reset();
    xserver = std::make_unique<testsupport::XvfbServer>(1024, 768, 8);
    ASSERT_TRUE(xserver->ok());
    makeConfigHome();
    testsupport::ChildProcess child({binary}, {{"DISPLAY", xserver->name()}, {"XDG_CONFIG_HOME", configHome}},
                                    workDir);
    const std::optional<int> status = child.waitExit(20s);
    ASSERT_TRUE(status.has_value()) << "still running on an 8-bit screen";
    EXPECT_EQ(*status, 255);
    EXPECT_NE(child.stderrText().find("bits per pixel"), std::string::npos) << child.stderrText();
}

} // namespace
} // namespace e2e
