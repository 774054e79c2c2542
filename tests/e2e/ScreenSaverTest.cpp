// A music player lets the screen saver take over the screen while it plays: the X server's screen
// saver starts after its idle time with the musicdisk playing, animating and holding the focus.
// The session bus is a private one where no screen saver service runs, as on a desktop without
// one; a program that keeps the screen awake then suspends the X server's screen saver instead.
#include "tests/e2e/Musicdisk.h"
#include "tests/support/SessionBus.h"

using namespace std::chrono_literals;

namespace e2e {
namespace {

class ScreenSaverTest : public MusicdiskTest {};

TEST_F(ScreenSaverTest, TheScreenSaverStartsWhileTheMusicPlays) {
    testsupport::SessionBus bus;
    ASSERT_TRUE(bus.ok()) << "the private session bus did not start";
    launch({{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    ASSERT_TRUE(waitForFrames()) << "no frames reach the window";
    ASSERT_FALSE(xserver->screenSaverOn());
    // One second without input from now on; the musicdisk goes on drawing frames meanwhile.
    xserver->setScreenSaverTimeout(1);
    EXPECT_TRUE(eventually([&] { return xserver->screenSaverOn(); }, 10s))
        << "the screen saver did not start while the musicdisk played";
    EXPECT_TRUE(musicdisk->running()) << musicdisk->stderrText();
}

} // namespace
} // namespace e2e
