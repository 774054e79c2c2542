// The window under XWayland, in a headless Weston of the test's own: there the Wayland compositor
// ignores X shapes and opacity properties and shows a window through its pixels' alpha. Screens
// are taken with weston-screenshooter (Weston runs with --debug to allow it).
// Skipped where weston or Xwayland is not installed.
#include "tables/WindowTable.h"
#include "tests/e2e/Musicdisk.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/Xvfb.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using e2e::channelDistance;
using e2e::inStrip;
using testsupport::eventually;

namespace {

// Weston and its Xwayland take longer to come up than a bare X server, and a screenshot of it
// takes a while: asked less often, for longer.
constexpr std::chrono::milliseconds westonDeadline = 15s, westonPoll = 200ms;

class Weston {
  public:
    Weston() {
        char folder[] = "/tmp/glasswing-wayland-XXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        runtimeDir = folder;
        socket = "glasswing-" + std::to_string(getpid());
        server = std::make_unique<testsupport::ChildProcess>(
            std::vector<std::string>{"weston", "--backend=headless-backend.so", "--use-pixman", "--xwayland",
                                     "--debug", "--socket=" + socket, "--width=1024", "--height=768",
                                     "--idle-time=0"},
            env());
        eventually(
            [&] {
                const std::string log = server->stderrText(), said = "listening on display :";
                const std::size_t at = log.find(said);
                if (at == std::string::npos) return false;
                const std::size_t from = at + said.size() - 1; // keep the colon
                xDisplay = log.substr(from, log.find_first_not_of("0123456789", from + 1) - from);
                return true;
            },
            westonDeadline, westonPoll);
    }
    ~Weston() {
        server.reset();
        if (!runtimeDir.empty()) std::filesystem::remove_all(runtimeDir);
    }
    std::map<std::string, std::string> env() const {
        return {{"XDG_RUNTIME_DIR", runtimeDir}, {"WAYLAND_DISPLAY", socket}, {"DISPLAY", ""}};
    }
    // The compositor's output as 0xRRGGBB, row by row; empty when no picture could be taken.
    std::vector<std::uint32_t> screenshot(int& width, int& height) {
        std::vector<std::uint32_t> out;
        if (testsupport::runCommand({"sh", "-c", "cd \"$XDG_RUNTIME_DIR\" && weston-screenshooter"}, env()) !=
            0)
            return out;
        for (const auto& entry : std::filesystem::directory_iterator(runtimeDir))
            if (entry.path().extension() == ".png") {
                testsupport::loadPng(entry.path(), out, width, height);
                std::filesystem::remove(entry.path());
            }
        return out;
    }

    std::string runtimeDir, socket, xDisplay;
    std::unique_ptr<testsupport::ChildProcess> server;
};

TEST(XWaylandTest, KeyPixelsShowWhatLiesBehindAndTheRestIsBlendedByItsAlpha) {
    if (testsupport::runCommand({"sh", "-c", "command -v weston && command -v Xwayland"}) != 0)
        GTEST_SKIP() << "weston or Xwayland is not installed";
    Weston weston;
    ASSERT_FALSE(weston.xDisplay.empty()) << weston.server->stderrText();
    testsupport::XvfbServer x(weston.xDisplay);
    ASSERT_TRUE(x.ok());
    int sw = 0, sh = 0;
    std::vector<std::uint32_t> before;
    // The desktop as it settles after start-up: two pictures in a row alike.
    ASSERT_TRUE(eventually(
        [&] {
            auto previous = before;
            before = weston.screenshot(sw, sh);
            return !before.empty() && before == previous;
        },
        westonDeadline, westonPoll));

    testsupport::ChildProcess musicdisk({GLASSWING_BINARY},
                                        {{"DISPLAY", weston.xDisplay}, {"SDL_AUDIODRIVER", "dummy"}},
                                        GLASSWING_BUILD_DIR);
    auto window = x.findWindow("Glasswing Musicdisk");
    ASSERT_NE(window, 0u) << musicdisk.stderrText();
    std::string report;
    int transparent = 0, blended = 0;
    bool right = eventually(
        [&] {
            int wx = 0, wy = 0, ww = 0, wh = 0, w = 0, h = 0;
            x.geometry(window, wx, wy, ww, wh);
            std::vector<bool> inShape(static_cast<std::size_t>(ww) * wh, false);
            for (const auto& r : x.boundingShape(window))
                for (int y = std::max(r.y, 0); y < r.y + r.height && y < wh; ++y)
                    for (int c = std::max(r.x, 0); c < r.x + r.width && c < ww; ++c)
                        inShape[y * ww + c] = true;
            auto own = x.windowContents(window, true);
            auto shot = weston.screenshot(w, h);
            if (own.size() != inShape.size() || shot.size() != before.size()) return false;
            transparent = blended = 0;
            report.clear();
            for (int y = 0; y < wh; ++y)
                for (int c = 0; c < ww; ++c) {
                    int sx = wx + c, sy = wy + y;
                    if (inStrip(c, y) || sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    std::size_t i = static_cast<std::size_t>(sy) * w + sx;
                    std::uint32_t back = before[i], pixel = own[y * ww + c], expected = back;
                    if (inShape[y * ww +
                                c]) { // premultiplied: the pixel plus what its alpha leaves of the back
                        std::uint32_t alpha = pixel >> 24;
                        expected = 0;
                        for (int shift : {0, 8, 16})
                            expected |= std::min(255u, (pixel >> shift & 0xff) +
                                                           (back >> shift & 0xff) * (255 - alpha) / 255)
                                        << shift;
                    }
                    (inShape[y * ww + c] ? blended : transparent)++;
                    if (channelDistance(shot[i], expected) > 3 && report.empty())
                        report = "window pixel (" + std::to_string(c) + ", " + std::to_string(y) +
                                 "): screen " + std::to_string(shot[i]) + ", expected " +
                                 std::to_string(expected);
                }
            return report.empty() && transparent > 0 && blended > 0;
        },
        westonDeadline, westonPoll);
    EXPECT_TRUE(right) << report << " (" << transparent << " transparent, " << blended << " blended pixels)";
}

} // namespace
