// What a person sees of the window: screenshots with `xwd -root` over a plain coloured window
// behind the musicdisk, with and without a window manager and a compositor, after the window was
// covered or dragged half off the screen, magnified, and without an OpenGL context.
// The expected pixels come from the running program itself: its bounding shape, its own window
// contents, its opacity property and its strip table; outside the strips everything is skin.
#include "app/WindowScale.h"
#include "tables/WindowTable.h"
#include "tests/e2e/Musicdisk.h"
#include "tests/support/OggFiles.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace app;

using namespace std::chrono_literals;

namespace e2e {
namespace {

constexpr std::uint32_t red = 0xff0000, blue = 0x0000ff, green = 0x00ff00;

std::uint32_t blend(std::uint32_t front, std::uint32_t back, double alpha) {
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        double mixed = alpha * (front >> shift & 0xff) + (1 - alpha) * (back >> shift & 0xff);
        out |= static_cast<std::uint32_t>(std::lround(mixed)) << shift;
    }
    return out;
}

enum class Desktop { Bare, Openbox, Compositor };

class WindowAppearanceTest : public MusicdiskTest {
  protected:
    void TearDown() override {
        MusicdiskTest::TearDown();
        helpers.clear();
        for (auto w : backgrounds) xserver->destroyWindow(w);
    }
    void start(Desktop desktop) {
        std::map<std::string, std::string> env{{"DISPLAY", xserver->name()}};
        if (desktop == Desktop::Openbox) {
            helpers.push_back(
                std::make_unique<testsupport::ChildProcess>(std::vector<std::string>{"openbox"}, env));
            ASSERT_TRUE(xserver->selectionOwned("WM_S0")) << helpers.back()->stderrText();
        }
        if (desktop == Desktop::Compositor) {
            helpers.push_back(std::make_unique<testsupport::ChildProcess>(
                std::vector<std::string>{"picom", "--backend", "xrender", "--config", "/dev/null"}, env));
            ASSERT_TRUE(xserver->selectionOwned("_NET_WM_CM_S0")) << helpers.back()->stderrText();
        }
    }
    testsupport::XWindow behind(std::uint32_t rgb) {
        backgrounds.push_back(xserver->desktopWindow(rgb));
        return backgrounds.back();
    }

    // Counts the pixels outside the strips that the screen shows wrong: outside the window's
    // shape the colour behind, inside it the window's own pixel, blended at the window's opacity
    // where a compositor runs (within 3 per channel). `report` says where the first one was.
    int wrongPixels(std::uint32_t behindRgb, bool composited, std::string& report) {
        int wx = 0, wy = 0, ww = 0, wh = 0;
        xserver->geometry(window, wx, wy, ww, wh);
        std::vector<bool> inShape(static_cast<std::size_t>(ww) * wh, false);
        for (const auto& r : xserver->boundingShape(window))
            for (int y = std::max(r.y, 0); y < r.y + r.height && y < wh; ++y)
                for (int x = std::max(r.x, 0); x < r.x + r.width && x < ww; ++x) inShape[y * ww + x] = true;
        auto own = xserver->windowContents(window);
        auto screen = skinOnScreen();
        double alpha = xserver->cardinalProperty(window, "_NET_WM_WINDOW_OPACITY") / double(0xffffffffu);
        if (own.size() != inShape.size() || screen.empty()) {
            report = "no window contents or no xwd picture: " + std::to_string(own.size()) +
                     " window pixels, " + std::to_string(screen.size()) + " on the screen";
            return -1;
        }
        int wrong = 0, outside = 0;
        report.clear();
        for (auto [i, seen] : screen) {
            if (static_cast<std::size_t>(i) >= inShape.size()) {
                report = "the window changed its size while it was looked at";
                return -1;
            }
            std::uint32_t expected = !inShape[i]  ? behindRgb
                                     : composited ? blend(own[i], behindRgb, alpha)
                                                  : own[i];
            outside += !inShape[i];
            if (channelDistance(seen, expected) <= (composited ? 3 : 0)) continue;
            if (wrong++ == 0)
                report = "window pixel (" + std::to_string(i % ww) + ", " + std::to_string(i / ww) +
                         "): screen " + std::to_string(seen) + ", expected " + std::to_string(expected);
        }
        if (outside == 0) report = "the window has no transparent pixels";
        return outside == 0 ? -1 : wrong;
    }
    void expectScreenRight(std::uint32_t behindRgb, bool composited) {
        std::string report;
        EXPECT_TRUE(eventually([&] { return wrongPixels(behindRgb, composited, report) == 0; })) << report;
    }
    void drag(int dx, int steps) {
        for (int i = 0; i < steps; ++i)
            xserver->xdotool({"mousemove_relative", "--", std::to_string(dx / steps), "0"});
    }

    std::vector<std::unique_ptr<testsupport::ChildProcess>> helpers;
    std::vector<testsupport::XWindow> backgrounds;
};

class DesktopTest : public WindowAppearanceTest, public ::testing::WithParamInterface<Desktop> {};

TEST_P(DesktopTest, KeyPixelsShowWhatLiesBehindAndTheRestShowsTheSkin) {
    start(GetParam());
    auto back = behind(red);
    launch();
    bool composited = GetParam() == Desktop::Compositor;
    expectScreenRight(red, composited);
    xserver->recolour(back, blue); // a blend must follow what lies behind
    expectScreenRight(blue, composited);
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopTest,
                         ::testing::Values(Desktop::Bare, Desktop::Openbox, Desktop::Compositor),
                         [](const auto& info) {
                             return info.param == Desktop::Bare      ? "NoWindowManager"
                                    : info.param == Desktop::Openbox ? "Openbox"
                                                                     : "Picom";
                         });

TEST_F(WindowAppearanceTest, CoveredOrDraggedOffTheScreenTheSkinIsDrawnAgain) {
    behind(red);
    launch();
    expectScreenRight(red, false);
    auto before = skinOnScreen();
    int wx = 0, wy = 0, ww = 0, wh = 0;
    xserver->geometry(window, wx, wy, ww, wh);

    auto cover = xserver->colouredWindow(wx - 20, wy + 40, ww / 2, wh - 80, green);
    ASSERT_TRUE(eventually([&] { return skinOnScreen()[(wh / 2) * ww + ww / 4] == green; }));
    xserver->destroyWindow(cover);
    EXPECT_TRUE(eventually([&] { return skinOnScreen() == before; }, 5s))
        << "the uncovered skin is not drawn again";

    // Dragged until all but 212 of its 400 columns are off the left edge, and back.
    const int away = -188 - wx;
    pointTo(330, 200);
    xserver->xdotool({"mousedown", "1"});
    drag(away, 10);
    EXPECT_TRUE(eventually([&] {
        int x = 0, y = 0, w = 0, h = 0;
        xserver->geometry(window, x, y, w, h);
        return x == -188;
    }));
    drag(-away, 10);
    xserver->xdotool({"mouseup", "1"});
    EXPECT_TRUE(eventually([&] {
        int x = 0, y = 0, w = 0, h = 0;
        xserver->geometry(window, x, y, w, h);
        return x == wx && y == wy;
    }));
    EXPECT_TRUE(eventually([&] { return skinOnScreen() == before; }, 5s)) << "the drag left a trace";
}

TEST_F(WindowAppearanceTest, ScaleTwoMagnifiesEveryPixelAndTheButtonsWork) {
    behind(red);
    launch();
    expectScreenRight(red, false);
    int x1 = 0, y1 = 0, w1 = 0, h1 = 0;
    xserver->geometry(window, x1, y1, w1, h1);
    auto single = skinOnScreen();
    musicdisk.reset();

    launch({}, {"--scale", "2", "--reset"}); // centred again, not where the first run was left
    int x = 0, y = 0, w = 0, h = 0;
    eventually([&] { // placed and sized once, after its first size of 468 x 152
        xserver->geometry(window, x, y, w, h);
        return w == 2 * w1 && x == (1024 - w) / 2;
    });
    EXPECT_EQ(w, 2 * w1);
    EXPECT_EQ(h, 2 * h1);
    EXPECT_EQ(x, (1024 - w) / 2);
    EXPECT_EQ(y, (768 - h) / 2);
    // Every screen pixel of the doubled window shows the single-size pixel it magnifies.
    int wrong = 0;
    EXPECT_TRUE(eventually([&] {
        int sw = 0, sh = 0;
        auto screen = xserver->xwdRoot(sw, sh);
        wrong = screen.empty() ? -1 : 0;
        for (auto [i, pixel] : single)
            for (int dy = 0; dy < 2 && wrong >= 0; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    int sx = x + 2 * (i % w1) + dx, sy = y + 2 * (i / w1) + dy;
                    if (sy >= 0 && sy < sh) wrong += screen[static_cast<std::size_t>(sy) * sw + sx] != pixel;
                }
        return wrong == 0;
    })) << wrong
        << " pixels are not 2 x 2 blocks of the single-size window";

    std::string first = decodedTrack(0), next = decodedTrack(1);
    ASSERT_GT(first.size(), 44100u + 4096u);
    ASSERT_TRUE(heard(audioPath, first.substr(44100, 4096)));
    const tables::ButtonRect& button = tables::nextButton;
    clickAt(button.left + button.right, button.top + button.bottom); // the centre, doubled
    std::size_t sound = next.find_first_not_of('\0') / 4 * 4;
    EXPECT_TRUE(heard(audioPath, next.substr(sound + 44100, 4096))) << "the doubled next button did nothing";
}

TEST_F(WindowAppearanceTest, TheScaleFollowsTheDesktopsDpiUnlessTheEnvironmentSaysOtherwise) {
    struct Case {
        std::string dpi;
        std::map<std::string, std::string> env;
        int magnification;
    };
    const std::string high = std::to_string(scaleLimits.highDpi),
                      below = std::to_string(scaleLimits.highDpi - 1);
    // The first case is single size: the others are measured against it.
    const Case cases[] = {{below, {}, 1},
                          {high, {}, scaleLimits.highDpiScale},
                          {high, {{"GLASSWING_SCALE", "1"}}, 1},
                          {below, {{"GLASSWING_SCALE", "3"}}, 3}};
    int single = 0;
    for (const Case& c : cases) {
        xserver->setResources("Xft.dpi:\t" + c.dpi + "\n");
        launch(c.env);
        int x = 0, y = 0, w = 0, h = 0;
        eventually([&] { // placed and sized once, after its first size of 468 x 152
            xserver->geometry(window, x, y, w, h);
            return w == h;
        });
        musicdisk.reset();
        if (single == 0) single = w;
        EXPECT_EQ(w, single * c.magnification) << "Xft.dpi " << c.dpi;
    }
    xserver->setResources("");
}

TEST_F(WindowAppearanceTest, WithoutAnOpenGlContextTheMusicdiskRunsOnWithoutItsScene) {
    behind(red);
    launch({{"__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent.json"}});
    auto box = xserver->findWindow("Error");
    ASSERT_NE(box, 0u) << musicdisk->stderrText();
    xserver->xdotool({"key", "--window", std::to_string(box), "Return"});
    expectScreenRight(red, false);
    std::string first = decodedTrack(0);
    ASSERT_GT(first.size(), 44100u + 4096u);
    EXPECT_TRUE(heard(audioPath, first.substr(44100, 4096)));
    key("Escape");
    auto status = musicdisk->waitExit(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 1);
    EXPECT_NE(musicdisk->stderrText().find("ChoosePixelFormat failed"), std::string::npos);
    EXPECT_NE(musicdisk->stderrText().find("no OpenGL context"), std::string::npos);
}

// The box of a broken GL set-up is up beside the window, not over its loop: the music plays on
// and Escape ends the musicdisk, the box with it.
TEST_F(WindowAppearanceTest, TheBoxOfABrokenGlSetUpHoldsNeitherTheMusicNorEscape) {
    launch({{"__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent.json"}});
    ASSERT_NE(xserver->findWindow("Error"), 0u) << musicdisk->stderrText();
    std::string first = decodedTrack(0);
    ASSERT_GT(first.size(), 44100u + 4096u);
    EXPECT_TRUE(heard(audioPath, first.substr(44100, 4096)));
    key("Escape");
    EXPECT_EQ(musicdisk->waitExit(10s), std::optional<int>(1)) << musicdisk->stderrText();
    EXPECT_EQ(xserver->findWindow("Error", 500), 0u) << "the box outlived the musicdisk";
}

} // namespace
} // namespace e2e
