#include "platform/GifPicture.h"
#include "platform/Resources.h"
#include "tables/WindowTable.h"
#include "tests/e2e/Musicdisk.h"

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace std::chrono_literals;

namespace e2e {
namespace {

class SkinWindowTest : public MusicdiskTest {
  protected:
    // Which window pixels the skin paints in the key colour.
    static std::vector<bool> keyPixels() {
        std::vector<bool> key(400 * 400, false);
        for (const tables::SkinPiece& piece : tables::skinPieces) {
            const int x0 = piece.x, y0 = piece.y;
            const platform::EmbeddedResource* r = platform::findResource(piece.resourceId);
            platform::Picture p;
            platform::decodeGif(r->bytes, r->size, p);
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    key[(y0 + y) * 400 + x0 + x] = (p.argb[y * p.width + x] & 0xffffff) == tables::keyColour;
        }
        return key;
    }
    std::vector<bool> shapeMask() {
        std::vector<bool> in(400 * 400, false);
        for (const auto& r : xserver->boundingShape(window))
            for (int y = r.y; y < r.y + r.height && y < 400; ++y)
                for (int x = r.x; x < r.x + r.width && x < 400; ++x) in[y * 400 + x] = true;
        return in;
    }
    // Whether the pause label shows: bright pixels where canvas (300, 122..130) lands.
    bool pauseLabelShows() {
        auto shot = windowPixels();
        int bright = 0;
        for (int y = 233; y < 243; ++y)
            for (int x = 136; x < 190; ++x) bright += (shot[y * 400 + x] & 0xff) > 180;
        return bright > 10;
    }
    bool waitFor(bool wanted) {
        return eventually([&] { return pauseLabelShows() == wanted; });
    }
    void windowPlace(int& x, int& y) {
        int w = 0, h = 0;
        xserver->geometry(window, x, y, w, h);
    }
};

TEST_F(SkinWindowTest, ShapeLeavesOutExactlyTheKeyColourAndOpacityIs220) {
    launch();
    // The shape is cut again as each skin picture is painted: wait for the last one.
    std::vector<bool> key = keyPixels(), in;
    int mismatches = -1;
    eventually(
        [&] {
            in = shapeMask();
            mismatches = 0;
            for (int i = 0; i < 400 * 400; ++i) mismatches += in[i] == key[i];
            return mismatches == 0;
        },
        10s, 100ms);
    EXPECT_EQ(mismatches, 0);
    EXPECT_FALSE(in[0]);
    EXPECT_FALSE(in[399 * 400 + 399]);
    EXPECT_TRUE(in[150 * 400 + 200]); // the list strip
    EXPECT_TRUE(in[112 * 400 + 72]);  // the play star
    long opacity = xserver->cardinalProperty(window, "_NET_WM_WINDOW_OPACITY");
    EXPECT_NEAR(static_cast<double>(opacity), 220.0 / 255.0 * 0xffffffffu, 0xffffffffu / 1000.0);
    // The skin shows around the strips: the frames' light borders, the dark moon.
    auto shot = windowPixels();
    EXPECT_GT(shot[110 * 400 + 200] & 0xff, 150u);
    EXPECT_LT(shot[330 * 400 + 40] & 0xff, 140u);
}

TEST_F(SkinWindowTest, StarsActOnceAndBordersDoNothing) {
    launch();
    std::string first = decodedTrack(0), second = decodedTrack(1), third = decodedTrack(2);
    ASSERT_TRUE(heard(audioPath, first.substr(44100, 4096)));

    clickAt(78, 277); // the pause rectangle's left border: on the star, but not inside
    clickAt(91, 277); // pause (had the border paused, this would resume)
    EXPECT_TRUE(waitFor(true)) << "no pause label after a click on the pause star, or its border acted";
    clickAt(72, 112); // play resumes
    EXPECT_TRUE(waitFor(false)) << "the pause label stays after a click on the play star";

    clickAt(89, 170); // next: one step, to the second track
    std::size_t sound = second.find_first_not_of('\0') / 4 * 4;
    EXPECT_TRUE(heard(audioPath, second.substr(sound + 44100, 4096)))
        << "next did not reach the second track";
    std::size_t thirdSound = third.find_first_not_of('\0') / 4 * 4;
    EXPECT_EQ(readFile(audioPath).find(third.substr(thirdSound + 44100, 4096)), std::string::npos)
        << "one click stepped more than once";

    clickAt(52, 224); // previous: back to the first track, from its beginning (the disk writer
                      // starts its file afresh when the device opens for it)
    std::size_t firstSound = first.find_first_not_of('\0') / 4 * 4;
    EXPECT_TRUE(heard(audioPath, first.substr(firstSound + 44100, 4096)));
}

TEST_F(SkinWindowTest, WheelStepsForwardAndBack) {
    launch();
    std::string second = decodedTrack(1), first = decodedTrack(0);
    ASSERT_TRUE(heard(audioPath, first.substr(44100, 4096)));
    pointTo(330, 200);
    xserver->xdotool({"click", "5"}); // toward the user: down the list
    std::size_t sound = second.find_first_not_of('\0') / 4 * 4;
    EXPECT_TRUE(heard(audioPath, second.substr(sound + 44100, 4096)));
    xserver->xdotool({"click", "4"}); // away from the user: back up
    // SDL's disk writer starts its file afresh whenever the device opens, so the first track's
    // opening in it means the track was opened again.
    std::size_t firstSound = first.find_first_not_of('\0') / 4 * 4;
    EXPECT_TRUE(heard(audioPath, first.substr(firstSound + 44100, 4096)));
}

class DragTest : public SkinWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DragTest, PressAndDragMovesTheWindowByThePointersWay) {
    std::unique_ptr<testsupport::ChildProcess> windowManager;
    if (GetParam()) {
        windowManager = std::make_unique<testsupport::ChildProcess>(
            std::vector<std::string>{"openbox"},
            std::map<std::string, std::string>{{"DISPLAY", xserver->name()}});
        ASSERT_TRUE(eventually([&] { return xserver->windowManagerRunning(); }))
            << "openbox did not start: " << windowManager->stderrText();
    }
    launch();
    ASSERT_TRUE(waitForFrames());
    int x0 = 0, y0 = 0;
    windowPlace(x0, y0);
    pointTo(330, 200);
    xserver->xdotool({"mousedown", "1"});
    for (int i = 0; i < 5; ++i) {
        xserver->xdotool({"mousemove_relative", "20", "10"});
        std::this_thread::sleep_for(50ms);
    }
    xserver->xdotool({"mouseup", "1"});
    int x1 = 0, y1 = 0;
    eventually(
        [&] {
            windowPlace(x1, y1);
            return x1 == x0 + 100 && y1 == y0 + 50;
        },
        10s, 100ms);
    EXPECT_EQ(x1 - x0, 100);
    EXPECT_EQ(y1 - y0, 50);
    key("Escape");
    auto status = musicdisk->waitExit(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 1);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, DragTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });

} // namespace
} // namespace e2e
