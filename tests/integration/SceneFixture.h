// The whole scene on a real canvas: the playlist's test tracks (tests/support/PlaylistTracks.h),
// an EGL canvas of 468 x 152 and setupScene as start-up runs it, without a window (presentFrame
// then has nothing to copy into). Every global of the presentation starts afresh.
#pragma once

#include "audio/TrackPlayer.h"
#include "platform/GlCanvas.h"
#include "presentation/FrameTick.h"
#include "presentation/Playlist.h"
#include "presentation/Scene.h"
#include "presentation/Scroller.h"
#include "render/Gear.h"
#include "tests/support/PlaylistTracks.h"

#include <algorithm>
#include <gtest/gtest.h>

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        trackFiles.clear(), trackTitles.clear(), trackDescriptions.clear(), scrollText.clear();
        listPosition = 0, movingForward = false, paused = false, scrollPixel = 0;
        outputMuted = false, trackFinished = false;
        for (Gear& g : gears) g = Gear(g.teeth);
        canvas.createBitmap(width, height);
        canvas.setPixelFormat(canvas.choosePixelFormat({24, 32}));
        setupScene(RenderTarget{&dc, &context, &width, &height}, nullptr);
    }
    void TearDown() override {
        renderer->release();
        delete renderer->camera;
        delete renderer;
        delete glowTexture;
        renderer = nullptr;
        glowTexture = nullptr;
    }
    // Draws the scene and reads the whole canvas back.
    void render() {
        drawScene();
        canvas.readBack(0, 0, width, height);
    }
    // The canvas pixel at (x, y), top-left origin: 0xRRGGBB.
    std::uint32_t pixel(int x, int y) const {
        const std::uint8_t* p = canvas.bits() + (static_cast<std::size_t>(height - 1 - y) * width + x) * 3;
        return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }
    // The brightest red value in the rectangle [x0, x1) x [y0, y1).
    int brightestRed(int x0, int y0, int x1, int y1) const {
        int best = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) best = std::max(best, static_cast<int>(pixel(x, y) >> 16));
        return best;
    }

    testsupport::PlaylistTracks tracks;
    int width = 468, height = 152;
    platform::GlCanvas canvas;
    platform::GlCanvas* dc = &canvas;
    void* context = nullptr;
};
