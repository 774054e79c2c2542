// A real canvas for rendering tests: EGL on Mesa's surfaceless platform at the canvas size, with
// the renderer set up by the scene's own set-up (presentation::setupRenderer: its projection, the
// fixed state, the font texture, the scene's camera and light 1), and the canvas bitmap read
// back after a frame.
#pragma once

#include "platform/GlCanvas.h"
#include "presentation/Scene.h"
#include "render/GlRenderer.h"
#include "render/TextureImage.h"
#include "tables/FontTable.h"
#include "tables/SceneTable.h"
#include "tables/WindowTable.h"

#include <cstdint>
#include <gtest/gtest.h>

class CanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bits = canvas.createBitmap(width, height);
        ASSERT_NE(canvas.choosePixelFormat({}), 0) << "no EGL configuration";
        ASSERT_TRUE(canvas.setPixelFormat(1));
        presentation::setupRenderer(renderer, font);
        ASSERT_NE(glContext, nullptr);
    }
    void TearDown() override { renderer.release(); }

    void readAll() { canvas.readBack(0, 0, width, height); }
    // The canvas pixel at (x, y), top-left origin, as 0xRRGGBB.
    std::uint32_t pixel(int x, int y) const {
        const std::uint8_t* p = bits + (static_cast<std::size_t>(height - 1 - y) * width + x) * 3;
        return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }

    static constexpr std::uint32_t clearColour = 0x0d0026; // (0.05, 0, 0.15)
    int width = tables::canvasWidth, height = tables::canvasHeight;
    platform::GlCanvas canvas;
    platform::GlCanvas* dc = &canvas;
    void* glContext = nullptr;
    render::GlRenderer renderer{render::RenderTarget{&dc, &glContext, &width, &height}};
    render::TextureImage font{tables::fontImageWidth, tables::fontImageHeight, 8};
    std::uint8_t* bits = nullptr;
};
