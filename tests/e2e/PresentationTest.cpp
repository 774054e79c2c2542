#include "tests/e2e/Musicdisk.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace e2e {
namespace {

class PresentationTest : public MusicdiskTest {
  protected:
    static int brightIn(const std::vector<std::uint32_t>& shot, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint32_t p = shot[static_cast<std::size_t>(y) * 400 + x];
                count += (p >> 16 & 0xff) > 200 && (p >> 8 & 0xff) > 200 && (p & 0xff) > 200;
            }
        return count;
    }
};

TEST_F(PresentationTest, StripsShowTheTitleTheDescriptionAndAMovingScroller) {
    launch();
    std::vector<std::uint32_t> first, second;
    // The large selected title lies at canvas (300, 60..72): window (136, 172..184); the
    // description's three lines: canvas (5, 39..63) is window (131, 263..287).
    EXPECT_TRUE(eventually([&] {
        first = windowPixels();
        return brightIn(first, 136, 170, 250, 188) > 40 && brightIn(first, 126, 262, 282, 290) > 100;
    })) << "no title or no description in the strips";
    // The scroller strip moves on.
    auto strip = [](const std::vector<std::uint32_t>& shot, int y0, int y1) {
        return std::vector<std::uint32_t>(shot.begin() + y0 * 400, shot.begin() + y1 * 400);
    };
    EXPECT_TRUE(eventually([&] {
        second = windowPixels();
        return strip(first, 308, 352) != strip(second, 308, 352);
    })) << "the scroller does not move";
}

} // namespace
} // namespace e2e
