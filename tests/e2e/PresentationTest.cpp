// The strips on the screen: the title, the description and a moving scroller, whichever way the
// frames reach the X server (an image shared with it, or the pixels sent over the connection
// where the server offers no shared memory).
#include "tables/WindowTable.h"
#include "tests/e2e/Musicdisk.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace e2e {
namespace {

class PresentationTest : public MusicdiskTest, public ::testing::WithParamInterface<const char*> {
  protected:
    static int brightIn(const std::vector<std::uint32_t>& shot, int x0, int y0, int x1, int y1) {
        // Until the window has its final size (it starts at the canvas size) nothing counts.
        if (shot.size() != static_cast<std::size_t>(tables::windowWidth) * tables::windowHeight) return 0;
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint32_t p = shot[static_cast<std::size_t>(y) * 400 + x];
                count += (p >> 16 & 0xff) > 200 && (p >> 8 & 0xff) > 200 && (p & 0xff) > 200;
            }
        return count;
    }
    // Shared-memory segments of at least a window's pixels that the process made and that another
    // process (the X server) has attached too, from the kernel's table.
    static int segmentsSharedBy(pid_t pid) {
        std::ifstream table("/proc/sysvipc/shm");
        std::string line;
        std::getline(table, line); // the heading
        int shared = 0;
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            long key = 0, id = 0, size = 0, creator = 0, last = 0, attached = 0;
            std::string permissions;
            fields >> key >> id >> permissions >> size >> creator >> last >> attached;
            shared += creator == pid && attached >= 2 &&
                      size >= static_cast<long>(tables::windowWidth) * tables::windowHeight * 4;
        }
        return shared;
    }
};

TEST_P(PresentationTest, StripsShowTheTitleTheDescriptionAndAMovingScroller) {
    musicdisk.reset();
    xserver = std::make_unique<testsupport::XvfbServer>(screenWidth, screenHeight, 24,
                                                        std::vector<std::string>{GetParam(), "MIT-SHM"});
    launch();
    // Until the first frame the strips are the window's white background, bright everywhere.
    ASSERT_TRUE(waitForFrames()) << musicdisk->stderrText();
    std::vector<std::uint32_t> first, second;
    // The large selected title lies at canvas (300, 60..72): window (136, 172..184); the
    // description's three lines: canvas (5, 39..63) is window (131, 263..287).
    // Without shared memory the window is now and then all white again for a moment soon after
    // its first frames (an exposure before the repaint): a picture of the description strip's
    // colours waits for the strip to show the scene rather than that white.
    const tables::Strip& description = tables::strips[1];
    auto whiteIn = [&description](const std::vector<std::uint32_t>& shot) {
        int white = 0;
        for (int y = description.windowY; y < description.windowY + description.height; ++y)
            for (int x = description.windowX; x < description.windowX + description.width; ++x)
                white +=
                    (shot[static_cast<std::size_t>(y) * tables::windowWidth + x] & 0xffffffu) == 0xffffffu;
        return white;
    };
    EXPECT_TRUE(eventually([&] {
        first = windowPixels();
        return brightIn(first, 136, 170, 250, 188) > 40 && brightIn(first, 126, 262, 282, 290) > 100 &&
               whiteIn(first) < description.width * description.height / 2;
    })) << "no title or no description in the strips";
    // The scene's ground and its glow are blue-violet: a strip whose red and blue were swapped on
    // the way to the screen would show them orange.
    int bluish = 0, reddish = 0;
    for (int y = description.windowY; y < description.windowY + description.height; ++y)
        for (int x = description.windowX; x < description.windowX + description.width; ++x) {
            const std::uint32_t p = first[static_cast<std::size_t>(y) * tables::windowWidth + x];
            const int red = static_cast<int>(p >> 16 & 0xff), blue = static_cast<int>(p & 0xff);
            bluish += blue > red + 16;
            reddish += red > blue + 16;
        }
    EXPECT_GT(bluish, description.width * description.height / 2) << reddish << " reddish pixels";
    EXPECT_LT(reddish, bluish / 20);
    // The scroller strip moves on.
    auto strip = [](const std::vector<std::uint32_t>& shot, int y0, int y1) {
        return std::vector<std::uint32_t>(shot.begin() + y0 * 400, shot.begin() + y1 * 400);
    };
    EXPECT_TRUE(eventually([&] {
        second = windowPixels();
        return strip(first, 308, 352) != strip(second, 308, 352);
    })) << "the scroller does not move";
    // Where the server shares memory, SDL's window surface is one such image and the frames' the
    // other; where it does not, there is none.
    const bool serverShares = GetParam()[0] == '+';
    EXPECT_EQ(segmentsSharedBy(musicdisk->pid()), serverShares ? 2 : 0)
        << "frames should go through an image shared with the server exactly when it offers one";
}

INSTANTIATE_TEST_SUITE_P(SharedMemory, PresentationTest, ::testing::Values("+extension", "-extension"),
                         [](const auto& info) { return std::string(info.param[0] == '+' ? "On" : "Off"); });

} // namespace
} // namespace e2e
