// One musicdisk per session: a second start finds the first on the session bus, brings its
// window to the front and ends; --new-instance starts beside it; without a session bus every
// start runs; and a session bus that does not answer holds up neither the window nor the quit.
#include "tests/e2e/Musicdisk.h"

#include "tests/support/OggFiles.h"
#include "tests/support/SessionBus.h"

#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace e2e {
namespace {

class OneInstanceTest : public MusicdiskTest {
  protected:
    void TearDown() override {
        others.clear();
        MusicdiskTest::TearDown();
    }
    std::map<std::string, std::string> onBus() { return {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}; }
    // Without a session bus: no address, and a runtime folder without a bus socket.
    std::map<std::string, std::string> withoutBus() {
        return {{"DBUS_SESSION_BUS_ADDRESS", ""}, {"XDG_RUNTIME_DIR", runtime.path("")}};
    }
    // Another start of the musicdisk on this display, with the same session and sound settings
    // as the first.
    testsupport::ChildProcess& startAnother(std::map<std::string, std::string> env,
                                            std::vector<std::string> args = {}) {
        env.emplace("DISPLAY", xserver->name());
        env.emplace("SDL_AUDIODRIVER", "dummy");
        env.emplace("XDG_CONFIG_HOME", configHome);
        args.insert(args.begin(), binary);
        others.push_back(std::make_unique<testsupport::ChildProcess>(args, env, workDir));
        return *others.back();
    }
    int musicdiskWindows() {
        std::istringstream found(testsupport::commandOutput(
            {"xdotool", "search", "--onlyvisible", "--name", "^Glasswing Musicdisk$"},
            {{"DISPLAY", xserver->name()}}));
        int count = 0;
        for (std::string line; std::getline(found, line);) count += !line.empty();
        return count;
    }
    // The share of the window's visible skin pixels that the screen shows as the window's own:
    // near 1 when it is on top, low when another window covers it.
    double shownShare() {
        int wx = 0, wy = 0, ww = 0, wh = 0;
        xserver->geometry(window, wx, wy, ww, wh);
        const auto own = xserver->windowContents(window);
        const auto screen = windowPixels();
        if (own.size() != screen.size() || own.empty()) return 0;
        int inside = 0, shown = 0;
        for (const auto& r : xserver->boundingShape(window))
            for (int y = std::max(r.y, 0); y < r.y + r.height && y < wh; ++y)
                for (int x = std::max(r.x, 0); x < r.x + r.width && x < ww; ++x) {
                    if (inStrip(x, y)) continue;
                    ++inside;
                    shown += own[static_cast<std::size_t>(y) * ww + x] ==
                             screen[static_cast<std::size_t>(y) * ww + x];
                }
        return inside == 0 ? 0 : static_cast<double>(shown) / inside;
    }

    testsupport::SessionBus bus;
    testsupport::TempDir runtime;
    std::vector<std::unique_ptr<testsupport::ChildProcess>> others;
};

// Under a window manager, with another window over the musicdisk: a second start raises the
// first (what a person sees: its skin on top again) and ends with status 0, leaving one process.
TEST_F(OneInstanceTest, SecondStartBringsTheFirstToTheFrontAndEnds) {
    ASSERT_TRUE(bus.ok());
    testsupport::ChildProcess openbox({"openbox"}, {{"DISPLAY", xserver->name()}});
    ASSERT_TRUE(xserver->selectionOwned("WM_S0")) << openbox.stderrText();
    launch(onBus());
    ASSERT_TRUE(waitForFrames());
    ASSERT_TRUE(eventually([&] { return shownShare() > 0.95; })) << shownShare();
    int wx = 0, wy = 0, ww = 0, wh = 0;
    xserver->geometry(window, wx, wy, ww, wh);
    testsupport::ChildProcess cover(
        {"xlogo", "-geometry",
         std::to_string(ww) + "x" + std::to_string(wh) + "+" + std::to_string(wx) + "+" + std::to_string(wy)},
        {{"DISPLAY", xserver->name()}});
    ASSERT_TRUE(eventually([&] { return shownShare() < 0.5; })) << "xlogo did not cover the musicdisk";

    testsupport::ChildProcess& second = startAnother(onBus());
    EXPECT_EQ(second.waitExit(10s), std::optional<int>(0)) << second.stderrText();
    EXPECT_NE(second.stderrText().find("already running"), std::string::npos) << second.stderrText();
    EXPECT_TRUE(eventually([&] { return shownShare() > 0.95; }))
        << "the first window did not come to the front: " << shownShare();
    EXPECT_TRUE(musicdisk->running());
    EXPECT_EQ(musicdiskWindows(), 1);
}

// --new-instance starts beside the first, under a name of its own on the bus; without a session
// bus every start runs, as before.
TEST_F(OneInstanceTest, NewInstanceAndAStartWithoutABusRunBesideTheFirst) {
    ASSERT_TRUE(bus.ok());
    const struct {
        const char* name;
        std::map<std::string, std::string> env;
        std::vector<std::string> args;
    } cases[] = {
        {"--new-instance on a session bus", onBus(), {"--new-instance"}},
        {"without a session bus", withoutBus(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launch(c.env);
        ASSERT_TRUE(waitForFrames());
        testsupport::ChildProcess& second = startAnother(c.env, c.args);
        EXPECT_TRUE(eventually([&] { return musicdiskWindows() == 2; })) << second.stderrText();
        EXPECT_TRUE(second.running());
        if (!c.args.empty()) {
            const std::string players = testsupport::commandOutput({"playerctl", "-l"}, onBus());
            EXPECT_NE(players.find("glasswing.instance" + std::to_string(second.pid())), std::string::npos)
                << players;
        }
        others.clear();
        musicdisk.reset();
        ASSERT_TRUE(eventually([&] { return musicdiskWindows() == 0; }));
    }
}

// A session bus that takes connections and never answers (stopped): the window comes up as
// usual, one line says MPRIS is off, and Escape quits.
TEST_F(OneInstanceTest, ABusThatDoesNotAnswerHoldsUpNeitherTheWindowNorTheQuit) {
    ASSERT_TRUE(bus.ok());
    bus.freeze();
    windowTimeoutMs = 5000; // more than the second start-up may give the bus, far less than its own wait
    launch(onBus());
    ASSERT_TRUE(waitForFrames());
    const std::string err = musicdisk->stderrText();
    EXPECT_NE(err.find("the session bus does not answer; MPRIS is off"), std::string::npos) << err;
    key("Escape");
    EXPECT_EQ(musicdisk->waitExit(10s), std::optional<int>(1));
    bus.thaw();
}

} // namespace
} // namespace e2e
