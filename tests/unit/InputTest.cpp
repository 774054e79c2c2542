#include "app/HotRects.h"
#include "app/WindowProc.h"
#include "presentation/Show.h"
#include "tables/WindowTable.h"
#include "tests/support/RecordedSound.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>

using namespace app;
using namespace presentation;

namespace {

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { selection.listPosition = 2; }

    testsupport::RecordedShow stage;
    testsupport::RecordedSound& sound = stage.sound;
    Show& show = stage.show;
    Selection& selection = show.selection;
    const HotRects buttons = setupHotRects();
    WindowDrag drag;
    const InputTarget input{show, buttons, drag, nullptr};
};

TEST_F(InputTest, HotRectangleBordersDoNotCount) {
    struct Button {
        const char* name;
        tables::ButtonRect rect;
        float position; // where the list is after a press inside, from 2
        bool paused;
        int opens; // tracks opened by a press inside
    };
    // play: a restart (nothing moves); next and previous: a quarter step; pause: the label.
    for (Button b : {Button{"play", tables::playButton, 2, false, 1},
                     Button{"next", tables::nextButton, 2.25f, false, 0},
                     Button{"previous", tables::previousButton, 1.75f, false, 0},
                     Button{"pause", tables::pauseButton, 2, true, 0}}) {
        const tables::ButtonRect& r = b.rect;
        const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
        struct Press {
            int x, y;
            bool inside;
        };
        for (Press p : {Press{r.left, midY, false}, Press{r.right, midY, false}, Press{midX, r.top, false},
                        Press{midX, r.bottom, false}, Press{r.left + 1, r.top + 1, true},
                        Press{r.right - 1, r.bottom - 1, true}}) {
            SCOPED_TRACE(std::string(b.name) + " pressed at " + std::to_string(p.x) + ", " +
                         std::to_string(p.y));
            selection.listPosition = 2, selection.paused = false;
            const int opensBefore = static_cast<int>(sound.rows.size());
            hitTestAt(buttons, show, p.x, p.y);
            EXPECT_EQ(selection.listPosition, p.inside ? b.position : 2);
            EXPECT_EQ(selection.paused, p.inside && b.paused);
            EXPECT_EQ(static_cast<int>(sound.rows.size()) - opensBefore, p.inside ? b.opens : 0);
            if (p.inside && b.opens > 0) {
                EXPECT_EQ(sound.lastRow(), 2);
            }
        }
    }
    hitTestAt(buttons, show, 10, 10); // on no button
    EXPECT_EQ(selection.listPosition, 2);
}

TEST_F(InputTest, WheelStepsByItsDistanceRule) {
    struct Case {
        int distance;
        float position;
    };
    // 0 and forward distances up to 20000 go up the list; toward the user, and forward beyond
    // 20000 (the distance's word read unsigned), go down.
    for (Case c : {Case{0, 1.75f}, Case{120, 1.75f}, Case{-120, 2.25f}, Case{20040, 2.25f}}) {
        selection.listPosition = 2;
        platform::Message wheel;
        wheel.type = platform::MessageType::Wheel;
        wheel.wheelDistance = c.distance;
        EXPECT_EQ(windowProc(input, nullptr, wheel), 0);
        EXPECT_EQ(selection.listPosition, c.position) << "distance " << c.distance;
    }
}

TEST_F(InputTest, KeysAndTheirRepeatsAct) {
    platform::Message key;
    key.type = platform::MessageType::KeyDown;
    for (auto [code, repeat, position, pausedAfter] : {std::tuple{platform::keys::down, false, 2.25f, false},
                                                       std::tuple{platform::keys::down, true, 2.5f, false},
                                                       std::tuple{platform::keys::up, true, 2.25f, false},
                                                       std::tuple{platform::keys::space, false, 2.25f, true},
                                                       std::tuple{'A' + 0x10000, false, 2.25f, true}}) {
        key.key = code;
        key.repeat = repeat;
        windowProc(input, nullptr, key);
        EXPECT_EQ(selection.listPosition, position) << "key " << code;
        EXPECT_EQ(selection.paused, pausedAfter) << "key " << code;
    }
}

} // namespace
