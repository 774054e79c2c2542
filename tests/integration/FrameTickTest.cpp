/*
 * Runs the scene one frameTick at a time and checks the state each tick leaves behind. Input
 * reaches the ticks through shared variables: selectNext moves listPosition, while the tests set
 * trackFinished directly to stand for the end of a track. The rig's track source counts openings,
 * so a test can tell in which tick the switch to another row happened.
 */
#include "tests/integration/SceneFixture.h"

using namespace audio;
using namespace presentation;
using namespace render;

namespace {

class FrameTickTest : public SceneTest {};

TEST_F(FrameTickTest, SetupLeavesRowZeroPlayingAndTheAnimationAtItsStart) {
    EXPECT_EQ(listPosition, 0);
    EXPECT_FALSE(paused);
    EXPECT_EQ(rig->tracks.opens(), 1);
    EXPECT_EQ(rig->tracks.lastOpenedRow(), 0);
    EXPECT_EQ(scrollIndex, 0);
    EXPECT_EQ(textPhase, 0);
    EXPECT_EQ(trackFiles.size(), 6u);
    EXPECT_EQ(trackTitles[5], "PROJ.SILVERDAL");
    // The glow's last two rows and columns stay opaque black.
    const auto& glow = glowTexture->pixels;
    for (int i : {126, 127})
        for (int j = 0; j < 128; ++j) {
            // A texel starts at (row * 128 + column) * 4 and its fourth byte is alpha; swapping i
            // and j in the last check turns the row test into a column test.
            EXPECT_EQ(glow[(i * 128 + j) * 4 + 3], 255);
            EXPECT_EQ(glow[(i * 128 + j) * 4], 0);
            EXPECT_EQ(glow[(j * 128 + i) * 4], 0);
        }
}

TEST_F(FrameTickTest, DownShowsFourQuarterStepsAndSwitchesWhileDrawingThreeQuarters) {
    selectNext(); // the key, between two ticks
    std::vector<float> shown;
    std::vector<int> opensAfter;
    for (int tick = 0; tick < 4; ++tick) {
        // Sampled before the tick, so the first value is the 0.25 that selectNext has already
        // added.
        shown.push_back(listPosition); // what this tick draws
        frameTick(0);
        opensAfter.push_back(rig->tracks.opens());
    }
    EXPECT_EQ(shown, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(opensAfter, (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(rig->tracks.lastOpenedRow(), 1);
}

TEST_F(FrameTickTest, EndOfTheLastTrackWrapsInOneTick) {
    listPosition = 5;
    trackFinished = true;
    frameTick(0);
    EXPECT_EQ(listPosition, 0);
    EXPECT_FALSE(trackFinished);
    EXPECT_EQ(rig->tracks.lastOpenedRow(), 0);
    // One opening comes from setup and one from the wrap to row 0.
    EXPECT_EQ(rig->tracks.opens(), 2);
}

TEST_F(FrameTickTest, EndOfATrackSlidesToTheNextRow) {
    trackFinished = true;
    frameTick(0); // steps 1 and 5: two quarter steps
    EXPECT_EQ(listPosition, 0.5f);
    // One quarter step each from here: 0.5, 0.75, 1.
    frameTick(0);
    frameTick(0);
    EXPECT_EQ(listPosition, 1);
    EXPECT_EQ(rig->tracks.lastOpenedRow(), 1);
}

TEST_F(FrameTickTest, PauseToggleBeforeTheSwitchShortensTheSlideByAFrame) {
    trackFinished = true;
    frameTick(0);
    togglePause();        // unmutes the finished track...
    trackFinished = true; // ...whose end the audio thread then reports once more
    // The second end signal again adds two quarter steps, so 0.5 reaches 1 in one tick instead of
    // two.
    frameTick(0);
    EXPECT_EQ(listPosition, 1);
    EXPECT_EQ(rig->tracks.lastOpenedRow(), 1);
}

TEST_F(FrameTickTest, TextPhaseRunsZeroToSixteenAndStandsStillWhilePaused) {
    std::vector<int> phases;
    for (int tick = 0; tick < 18; ++tick) {
        frameTick(0);
        phases.push_back(textPhase);
    }
    std::vector<int> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 1};
    EXPECT_EQ(phases, expected);
    togglePause();
    // Index and pixel offset are combined at nine pixels an index, so a pixel offset falling back
    // to 0 still counts as progress: index 0, pixel 8 gives 8 and index 1, pixel 0 gives 9.
    int scrollBefore = scrollPixel + 9 * scrollIndex;
    float gearBefore = gears[2].angle;
    for (int tick = 0; tick < 5; ++tick) frameTick(0);
    EXPECT_EQ(textPhase, 1);
    EXPECT_GT(scrollPixel + 9 * scrollIndex, scrollBefore); // the scroller goes on
    EXPECT_GT(gears[2].angle, gearBefore);                  // and so does the third gear
}

} // namespace
