// The whole show on a real canvas (testsupport::SceneRig) as a test fixture.
#pragma once

#include "audio/TrackPlayer.h"
#include "presentation/FrameTick.h"
#include "presentation/Show.h"
#include "tests/support/SceneRig.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override { rig = std::make_unique<testsupport::SceneRig>(); }
    void TearDown() override { rig.reset(); }
    void render() { rig->render(); }
    presentation::Show& show() { return rig->show; }
    presentation::Selection& selection() { return rig->show.selection; }
    std::uint32_t pixel(int x, int y) const { return rig->pixel(x, y); }
    // The brightest red value in the rectangle [x0, x1) x [y0, y1).
    int brightestRed(int x0, int y0, int x1, int y1) const {
        int best = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) best = std::max(best, static_cast<int>(pixel(x, y) >> 16));
        return best;
    }

    std::unique_ptr<testsupport::SceneRig> rig;
    const int width = tables::canvasWidth, height = tables::canvasHeight;
};
