#include "tests/integration/SceneFixture.h"

using namespace audio;
using namespace presentation;

namespace {

class FrameTickTest : public SceneTest {
  protected:
    void nextFrame() { frameTick(show()); }
    std::atomic<bool>& trackFinished() { return rig->tracks.player.trackFinished; }
};

TEST_F(FrameTickTest, SetupLeavesRowZeroPlayingAndTheAnimationAtItsStart) {
    EXPECT_EQ(selection().listPosition, 0);
    EXPECT_FALSE(selection().paused);
    EXPECT_EQ(rig->tracks.opens(), 1);
    EXPECT_EQ(rig->tracks.lastOpenedRow(), 0);
    EXPECT_EQ(show().scroller.scrollIndex, 0);
    EXPECT_EQ(show().textPhase, 0);
    EXPECT_EQ(show().playlist.trackFiles.size(), 6u);
    EXPECT_EQ(show().playlist.trackTitles[5], "PROJ.SILVERDAL");
    // The glow's last two rows and columns stay opaque black.
    const auto& glow = show().scene.glowTexture->pixels;
    for (int i : {126, 127})
        for (int j = 0; j < 128; ++j) {
            EXPECT_EQ(glow[(i * 128 + j) * 4 + 3], 255);
            EXPECT_EQ(glow[(i * 128 + j) * 4], 0);
            EXPECT_EQ(glow[(j * 128 + i) * 4], 0);
        }
}

TEST_F(FrameTickTest, DownShowsFourQuarterStepsAndSwitchesWhileDrawingThreeQuarters) {
    selectNext(show()); // the key, between two ticks
    std::vector<float> shown;
    std::vector<int> opensAfter;
    for (int tick = 0; tick < 4; ++tick) {
        shown.push_back(selection().listPosition); // what this tick draws
        nextFrame();
        opensAfter.push_back(rig->tracks.opens());
    }
    EXPECT_EQ(shown, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(opensAfter, (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(rig->tracks.lastOpenedRow(), 1);
}

TEST_F(FrameTickTest, EndOfTheLastTrackWrapsInOneTick) {
    selection().listPosition = 5;
    trackFinished() = true;
    nextFrame();
    EXPECT_EQ(selection().listPosition, 0);
    EXPECT_FALSE(trackFinished());
    EXPECT_EQ(rig->tracks.lastOpenedRow(), 0);
    EXPECT_EQ(rig->tracks.opens(), 2);
}

TEST_F(FrameTickTest, EndOfATrackSlidesToTheNextRow) {
    trackFinished() = true;
    nextFrame(); // steps 1 and 5: two quarter steps
    EXPECT_EQ(selection().listPosition, 0.5f);
    nextFrame();
    nextFrame();
    EXPECT_EQ(selection().listPosition, 1);
    EXPECT_EQ(rig->tracks.lastOpenedRow(), 1);
}

// Row 0's track plays to its end by itself, and row 1's, which the show had opened ahead,
// follows it in the stream: the list slides on, and its landing leaves that track playing.
TEST_F(FrameTickTest, ANaturalEndSlidesOnAndTheLandingFindsTheNextTrackPlaying) {
    testsupport::FakeWaveDevice& device = rig->tracks.device;
    ASSERT_TRUE(device.waitForWrites(4)); // the first round of the ring
    for (std::size_t writes = 4; rig->tracks.lastOpenedRow() == 0 && writes < 400;) {
        ASSERT_TRUE(device.play(1));
        ASSERT_TRUE(device.waitForWrites(++writes));
    }
    ASSERT_EQ(rig->tracks.lastOpenedRow(), 1) << "row 1's track did not follow";
    EXPECT_TRUE(trackFinished());
    for (int tick = 0; tick < 3; ++tick) nextFrame();
    EXPECT_EQ(selection().listPosition, 1);
    EXPECT_EQ(rig->tracks.opens(), 1) << "the landing opened the track again";
    const std::vector<testsupport::FakeWaveDevice::Call> calls = device.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), testsupport::FakeWaveDevice::Call::Reset), 0)
        << "the stream was cut";
}

TEST_F(FrameTickTest, PauseToggleBeforeTheSwitchShortensTheSlideByAFrame) {
    trackFinished() = true;
    nextFrame();
    togglePause(show());    // unmutes the finished track...
    trackFinished() = true; // ...whose end the audio thread then reports once more
    nextFrame();
    EXPECT_EQ(selection().listPosition, 1);
    EXPECT_EQ(rig->tracks.lastOpenedRow(), 1);
}

TEST_F(FrameTickTest, TextPhaseRunsZeroToSixteenAndStandsStillWhilePaused) {
    std::vector<int> phases;
    for (int tick = 0; tick < 18; ++tick) {
        nextFrame();
        phases.push_back(show().textPhase);
    }
    std::vector<int> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 1};
    EXPECT_EQ(phases, expected);
    togglePause(show());
    const Scroller& scroller = show().scroller;
    int scrollBefore = scroller.scrollPixel + 9 * scroller.scrollIndex;
    float gearBefore = show().gears[2].angle;
    for (int tick = 0; tick < 5; ++tick) nextFrame();
    EXPECT_EQ(show().textPhase, 1);
    EXPECT_GT(scroller.scrollPixel + 9 * scroller.scrollIndex, scrollBefore); // the scroller goes on
    EXPECT_GT(show().gears[2].angle, gearBefore);                             // and so does the third gear
}

} // namespace
