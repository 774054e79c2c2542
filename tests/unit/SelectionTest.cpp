// The selection's steps over the built-in disk's list and the switches they ask of the sound
// (recorded: no track is played, no file written, no thread started).
#include "presentation/Show.h"
#include "tests/support/RecordedSound.h"

#include <gtest/gtest.h>

using namespace presentation;

namespace {

class SelectionTest : public ::testing::Test {
  protected:
    // Starts at a position as if the list had got there, with nothing opened yet.
    void at(float position, bool forward) {
        selection.listPosition = position;
        selection.movingForward = forward;
    }

    testsupport::RecordedShow stage;
    testsupport::RecordedSound& sound = stage.sound;
    Show& show = stage.show;
    Selection& selection = show.selection;
    const Gears& gears = show.gears;
};

TEST_F(SelectionTest, StepsAndTheirTrackSwitches) {
    struct Case {
        const char* name;
        float from;
        bool next;
        float to;
        int opened; // the row opened by the step, or -1
    };
    for (Case c :
         {Case{"forward past the last row wraps at once", 5, true, 0, 0},
          Case{"back before the first row wraps at once", 0, false, 5, 5},
          Case{"4.75 lands on 5", 4.75f, true, 5, 5}, Case{"a quarter step forward", 1, true, 1.25f, -1},
          Case{"a quarter step back", 3, false, 2.75f, -1},
          Case{"back onto a whole row", 2.25f, false, 2, 2}}) {
        SCOPED_TRACE(c.name);
        sound.rows.clear();
        at(c.from, !c.next);
        c.next ? selectNext(show) : selectPrevious(show);
        EXPECT_EQ(selection.listPosition, c.to);
        EXPECT_EQ(selection.movingForward, c.next);
        EXPECT_EQ(sound.lastRow(), c.opened);
        EXPECT_EQ(sound.rows.size(), c.opened < 0 ? 0u : 1u);
    }
}

// So that the track can follow without a gap when the one switched to ends by itself.
TEST_F(SelectionTest, EverySwitchHasTheNextRowOpenedAheadTheLastRowWrapping) {
    const std::vector<std::string>& files = show.playlist.trackFiles;
    struct Case {
        float from;
        std::size_t next;
    };
    for (const Case c : {Case{0.75f, 2}, Case{4.75f, 0}, Case{5, 1}}) {
        SCOPED_TRACE(c.from);
        sound.prepared.clear();
        at(c.from, true);
        selectNext(show);
        EXPECT_EQ(sound.prepared, std::vector<std::string>{files[c.next]});
    }
    sound.prepared.clear();
    at(3.25f, true);
    playCurrent(show); // restarts row 3
    EXPECT_EQ(sound.prepared, std::vector<std::string>{files[4]});
}

TEST_F(SelectionTest, ReversingHalfwayTurnsBackAndRestartsTheRowItCameFrom) {
    at(2.5f, true);
    selectPrevious(show);
    EXPECT_EQ(selection.listPosition, 2.25f);
    EXPECT_FALSE(selection.movingForward);
    selectPrevious(show); // the frame tick's continuation
    EXPECT_EQ(selection.listPosition, 2);
    EXPECT_EQ(sound.lastRow(), 2);
}

// The mute stays on until the switch opens the next track, which sounds again (the player's
// part, TrackPlayerTest): the show itself toggles it only once.
TEST_F(SelectionTest, AStepWhilePausedClearsThePauseLabelButNotTheMute) {
    at(1, false);
    togglePause(show);
    EXPECT_TRUE(selection.paused);
    EXPECT_EQ(sound.muteToggles, 1);
    selectNext(show);
    EXPECT_FALSE(selection.paused);
    EXPECT_EQ(sound.muteToggles, 1);
    selectNext(show), selectNext(show), selectNext(show);
    EXPECT_EQ(selection.listPosition, 2);
    EXPECT_EQ(sound.rows, std::vector<int>{2});
    EXPECT_EQ(sound.muteToggles, 1);
}

TEST_F(SelectionTest, PlayResumesWhenPausedAndRestartsOtherwise) {
    at(3, false);
    togglePause(show);
    playCurrent(show);
    EXPECT_FALSE(selection.paused);
    EXPECT_EQ(sound.muteToggles, 2);
    EXPECT_TRUE(sound.rows.empty());
    playCurrent(show);
    EXPECT_EQ(sound.rows, std::vector<int>{3});
}

TEST_F(SelectionTest, PlayWhileSlidingRestartsTheRowBeingLeft) {
    at(3.25f, true);
    playCurrent(show);
    EXPECT_EQ(sound.lastRow(), 3);
    EXPECT_EQ(selection.listPosition, 3.25f);
    selectNext(show), selectNext(show), selectNext(show);
    EXPECT_EQ(sound.rows, (std::vector<int>{3, 4}));
}

TEST_F(SelectionTest, EveryStepTurnsTheFirstTwoGearsOnly) {
    selectNext(show);
    EXPECT_FLOAT_EQ(gears[0].targetAngle, 0.2f);
    EXPECT_FLOAT_EQ(gears[1].targetAngle, 0.4f);
    EXPECT_FLOAT_EQ(gears[0].step, 0.02f);
    selectPrevious(show);
    EXPECT_FLOAT_EQ(gears[0].step, -0.02f);
    EXPECT_FLOAT_EQ(gears[1].step, -0.04f);
    EXPECT_EQ(gears[2].targetAngle, 0);
    EXPECT_EQ(gears[2].step, 0);
}

} // namespace
