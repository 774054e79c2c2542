/*
 * Checks the musicdisk's outer behaviour: where its window settles, and the exit status for
 * Escape, a close request and a missing display. Quitting gives 1 either way, while failing to
 * start gives 255.
 */
#include "tests/e2e/Musicdisk.h"

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace e2e {
namespace {

class ShellTest : public MusicdiskTest {};

TEST_F(ShellTest, WindowIsCentredWithItsTitle) {
    launch();
    // The wait's own result is dropped: after a timeout the checks below show the last geometry
    // read.
    int x = 0, y = 0, width = 0, height = 0;
    // The window is first shown at 468 x 152, then moved and sized: wait for the final place.
    eventually([&] { return xserver->geometry(window, x, y, width, height) && width == 400 && x == 312; },
               10s, 20ms);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 400);
    // Centred on 1024 x 768: (1024 - 400) / 2 = 312 and (768 - 400) / 2 = 184.
    EXPECT_EQ(x, 312);
    EXPECT_EQ(y, 184);
}

TEST_F(ShellTest, EscapeQuitsWithStatusOne) {
    launch();
    key("Escape");
    auto status = musicdisk->waitExit(10s);
    // An empty status must stop the test here, before it is dereferenced.
    ASSERT_TRUE(status.has_value()) << "still running after Escape";
    EXPECT_EQ(*status, 1);
}

TEST_F(ShellTest, WindowManagerCloseQuitsWithStatusOne) {
    launch();
    xserver->requestClose(window);
    auto status = musicdisk->waitExit(10s);
    ASSERT_TRUE(status.has_value()) << "still running after WM_DELETE_WINDOW";
    EXPECT_EQ(*status, 1);
}

TEST_F(ShellTest, WithoutADisplayExitsWith255AndOneLine) {
    testsupport::ChildProcess noDisplay({GLASSWING_BINARY}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
                                        GLASSWING_BUILD_DIR);
    auto status = noDisplay.waitExit(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 255);
    std::string err = noDisplay.stderrText();
    EXPECT_NE(err.find("display"), std::string::npos) << err;
    // Also requires the closing newline, since a message without one would count 0.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

} // namespace
} // namespace e2e
