/*
 * Drives the mouse, wheel and keyboard handling and reads the outcome from the shared playlist
 * state, listPosition and paused. Clicks go straight to hitTestAt(), while wheel and key events
 * pass through windowProc() as messages. Each test starts from the fixture's running playlist at
 * row 2 with the hot rectangles set up.
 */
#include "app/HotRects.h"
#include "app/WindowProc.h"
#include "audio/TrackPlayer.h"
#include "presentation/Playlist.h"
#include "tests/support/PlaylistTracks.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>

using namespace app;
using namespace audio;
using namespace presentation;

namespace {

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::startPlaylist();
        listPosition = 2;
        setupHotRects();
    }
    // As a member it is constructed before SetUp() starts the playlist and outlives the test body.
    // Its counters tell how often a track was opened and which row came last.
    testsupport::PlaylistTracks tracks;
};

TEST_F(InputTest, HotRectangleBordersDoNotCount) {
    struct Case {
        int x, y;
        float position; // where the list is afterwards, from 2
        bool paused;
    };
    // play: a restart (nothing moves); next and previous: a quarter step; pause: the label.
    for (Case c : {Case{59, 112, 2, false}, Case{85, 112, 2, false}, Case{72, 100, 2, false},
                   Case{72, 125, 2, false}, Case{76, 170, 2, false}, Case{89, 158, 2, false},
                   Case{77, 170, 2.25f, false}, Case{101, 170, 2.25f, false}, Case{41, 224, 1.75f, false},
                   Case{64, 235, 1.75f, false}, Case{79, 266, 2, true}, Case{103, 288, 2, true},
                   Case{104, 277, 2, false}, Case{10, 10, 2, false}}) {
        SCOPED_TRACE("press at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        // Both are globals that a press can change, so without this reset the quarter steps would
        // add up from row to row.
        listPosition = 2, paused = false;
        hitTestAt(c.x, c.y);
        // Quarters are exact in a float, so plain equality is enough here and in the tests below.
        EXPECT_EQ(listPosition, c.position);
        EXPECT_EQ(paused, c.paused);
    }
    // A restart leaves the position and the pause state alone and shows only as another open. The
    // count is taken after the loop, so presses made there do not matter.
    int opensBefore = tracks.opens();
    hitTestAt(60, 101); // play's first active pixel: a restart of row 2
    EXPECT_EQ(tracks.opens(), opensBefore + 1);
    EXPECT_EQ(tracks.lastOpenedRow(), 2);
    hitTestAt(84, 124); // and its last
    EXPECT_EQ(tracks.opens(), opensBefore + 2);
}

TEST_F(InputTest, WheelStepsByItsDistanceRule) {
    struct Case {
        int distance;
        float position;
    };
    // 0 and forward distances up to 20000 go up the list; toward the user, and forward beyond
    // 20000 (the distance's word read unsigned), go down.
    for (Case c : {Case{0, 1.75f}, Case{120, 1.75f}, Case{-120, 2.25f}, Case{20040, 2.25f}}) {
        listPosition = 2;
        platform::Message wheel;
        wheel.type = platform::MessageType::Wheel;
        // Read as an unsigned word, -120 becomes 65416, which is above 20000 just like 20040, so
        // both go down the list.
        wheel.wheelDistance = c.distance;
        EXPECT_EQ(windowProc(nullptr, wheel), 0);
        EXPECT_EQ(listPosition, c.position) << "distance " << c.distance;
    }
}

TEST_F(InputTest, KeysAndTheirRepeatsAct) {
    platform::Message key;
    key.type = platform::MessageType::KeyDown;
    // The rows build on each other, with no reset between them: 2 goes to 2.25, 2.5 and back to
    // 2.25, and held-down repeats step like first presses. Space then pauses without moving the
    // list, and the last code, which has a bit above the low word, must leave everything as it
    // was.
    for (auto [code, repeat, position, pausedAfter] : {std::tuple{platform::keys::down, false, 2.25f, false},
                                                       std::tuple{platform::keys::down, true, 2.5f, false},
                                                       std::tuple{platform::keys::up, true, 2.25f, false},
                                                       std::tuple{platform::keys::space, false, 2.25f, true},
                                                       std::tuple{'A' + 0x10000, false, 2.25f, true}}) {
        key.key = code;
        key.repeat = repeat;
        windowProc(nullptr, key);
        EXPECT_EQ(listPosition, position) << "key " << code;
        EXPECT_EQ(paused, pausedAfter) << "key " << code;
    }
}

} // namespace
