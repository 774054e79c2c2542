/*
 * Draws small frames into the fixture's canvas and checks the pixels and the GL state that come
 * back. A drawing test starts with beginFrame, draws a gear or some text, and calls glFlush and
 * then readAll before it looks at pixel or bits, which would otherwise not hold the new frame.
 * Text goes between beginOverlay and endOverlay, and the test itself binds the font texture and
 * sets the colour. An image has to go through uploadTexture before it is drawn with, because
 * drawing binds its textureName.
 */
#include "tests/integration/CanvasFixture.h"

#include "render/Gear.h"

#include <GL/gl.h>
#include <algorithm>
#include <string>
#include <vector>

using namespace render;

namespace {

class RendererTest : public CanvasTest {
  protected:
    // Clears colour and depth, so that a second frame in the same test is not drawn over or hidden
    // behind the first. The identity is loaded before the camera, or the camera's transform would
    // pile up on that of the previous frame.
    void beginFrame() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        renderer.applyCamera();
    }
    // The first gear alone, where the scene stands it.
    void drawGlowGear(Gear& gear, TextureImage& glow) {
        using namespace tables;
        const GearPlacement& g = gearPlacements[0];
        // The caller must have uploaded glow by now, as its textureName is bound here.
        glBindTexture(GL_TEXTURE_2D, glow.textureName);
        glColor4f(1, 1, 1, gearAlpha);
        glRotatef(gearTilt, gearTiltAxis.x, gearTiltAxis.y, gearTiltAxis.z);
        gear.draw(g.innerRadius, g.outerRadius, g.width, g.toothDepth);
        // The opposite turn about the same axis takes the tilt back, leaving the matrix as
        // beginFrame set it, up to rounding.
        glRotatef(-gearTilt, gearTiltAxis.x, gearTiltAxis.y, gearTiltAxis.z);
    }
    // The image is painted in memory only; the caller still has to upload it.
    static TextureImage glowImage() {
        TextureImage glow(tables::glowSize, tables::glowSize, 32);
        presentation::paintGlow(glow);
        return glow;
    }
};

TEST_F(RendererTest, DepthBufferAndEmptyFrameIsTheClearColourEverywhere) {
    EXPECT_GE(canvas.depthBits(), 24);
    beginFrame();
    glFlush();
    readAll();
    // ASSERT_EQ ends the test at the first wrong pixel, where EXPECT_EQ could report one failure
    // for each pixel of the canvas.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(pixel(x, y), clearColour) << x << ", " << y;
}

TEST_F(RendererTest, OverlayTextLightsTheGlyphPixelsTopLeftOrigin) {
    beginFrame();
    renderer.beginOverlay();
    glBindTexture(GL_TEXTURE_2D, renderer.fontTexture);
    glColor4f(1, 1, 1, 1);
    renderer.drawText(10, 20, 8, "A");
    renderer.endOverlay();
    glFlush();
    readAll();
    const char* glyph[5] = {"..XXX", ".X..X", "X...X", "XXXXX", "X...X"};
    // The box reaches beyond the glyph on each side, so stray pixels around the letter fail too.
    for (int y = 8; y < 24; ++y)
        for (int x = 6; x < 22; ++x) {
            // With the pen at (10, 20) and size 8, the pattern's top left is at (11, 12): one
            // pixel right of the pen and 8 above it. Pixel (13, 12) gives gx 2, gy 0, an 'X', and
            // must be white; (11, 12) gives a '.' and must keep the clear colour.
            int gx = x - 11, gy = y - 12;
            bool lit = gx >= 0 && gx < 5 && gy >= 0 && gy < 5 && glyph[gy][gx] == 'X';
            EXPECT_EQ(pixel(x, y), lit ? 0xffffffu : clearColour) << x << ", " << y;
        }
}

TEST_F(RendererTest, TextRunsInOneDrawLightThePixelsOfDrawingThemOneByOne) {
    // Overlapping texts in several colours and alphas, sizes and waves, narrow lower case, a
    // newline and an empty text, all inside the canvas: the pixels a draw a text gives, blend
    // order included.
    const float white[] = {1, 1, 1, 1}, faint[] = {1, 1, 1, 0.3f}, amber[] = {1, 0.6f, 0.1f, 0.4f},
                blue[] = {0.2f, 0.4f, 1, 0.8f};
    const render::TextRun runs[] = {
        {114, 130, 12, {1.0f, 3}, faint, "Sablewyn presents"},
        {112, 134, 12, {2.0f, 3}, amber, "Sablewyn presents"},
        {110, 130, 12, {0.0f, 2}, white, "Sablewyn presents"},
        {20, 47, 8, {0.4f, 1}, blue, "two\nlines"},
        {40, 60, 8, {}, white, ""},
        {300, 72, 12, {}, faint, "QUIET"},
    };
    // Draws the runs in one of the two ways within the same frame set-up and returns a copy of the
    // pixels, since the next readAll replaces what bits holds.
    auto draw = [&](bool together) {
        beginFrame();
        renderer.beginOverlay();
        glBindTexture(GL_TEXTURE_2D, renderer.fontTexture);
        if (together)
            renderer.drawTextRuns(runs, static_cast<int>(std::size(runs)));
        else
            for (const render::TextRun& r : runs) {
                glColor4fv(r.colour);
                // The text goes in as an argument of "%s", so a percent sign in it would not be
                // read as a format.
                renderer.drawWavyText(r.x, r.y, r.wave.phase, r.wave.amplitude, r.size, "%s", r.text);
            }
        float colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        // Both ways must leave the last run's colour current, here the faint of "QUIET". Code that
        // draws after drawTextRuns may therefore count on the same colour as after single draws.
        EXPECT_EQ(std::vector<float>(colour, colour + 4), std::vector<float>(faint, faint + 4));
        renderer.endOverlay();
        glFlush();
        readAll();
        return std::vector<std::uint8_t>(bits, bits + width * height * 3);
    };
    const auto oneByOne = draw(false);
    EXPECT_EQ(draw(true), oneByOne);
    EXPECT_NE(oneByOne, std::vector<std::uint8_t>(oneByOne.size(), oneByOne[0])) << "nothing was drawn";
}

TEST_F(RendererTest, FormatsItsTextAndDrawsNothingForANullFormat) {
    beginFrame();
    renderer.beginOverlay();
    glBindTexture(GL_TEXTURE_2D, renderer.fontTexture);
    glColor4f(1, 1, 1, 1);
    renderer.drawText(10, 20, 8, nullptr);
    renderer.drawText(10, 40, 8, "%d", 1);
    renderer.endOverlay();
    glFlush();
    readAll();
    // Counts the pure white pixels in the 8 by 8 cell whose top row is given. A pen at y 20 with
    // size 8 has its cell at rows 12 to 19, one at y 40 at rows 32 to 39.
    auto litIn = [&](int top) {
        int lit = 0;
        for (int y = top; y < top + 8; ++y)
            for (int x = 10; x < 18; ++x) lit += pixel(x, y) == 0xffffffu;
        return lit;
    };
    EXPECT_EQ(litIn(12), 0); // nothing where the null format would have gone
    EXPECT_GT(litIn(32), 4); // the "1"
}

TEST_F(RendererTest, OverlayRestoresMatricesAndState) {
    beginFrame();
    float projectionBefore[16], modelviewBefore[16], projectionAfter[16], modelviewAfter[16];
    // Read after beginFrame, so the modelview matrix holds the camera; an overlay that merely
    // loaded the identity at its end would differ from it.
    glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelviewBefore);
    renderer.beginOverlay();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    renderer.endOverlay();
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelviewAfter);
    // The floats are compared exactly: undoing the overlay's transforms by inverse ones could fail
    // here through rounding.
    EXPECT_EQ(std::vector<float>(projectionBefore, projectionBefore + 16),
              std::vector<float>(projectionAfter, projectionAfter + 16));
    EXPECT_EQ(std::vector<float>(modelviewBefore, modelviewBefore + 16),
              std::vector<float>(modelviewAfter, modelviewAfter + 16));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // The overlay drops empty fragments; the gears after it keep every fragment (and its depth).
    GLint alphaFunction = 0;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunction);
    EXPECT_EQ(alphaFunction, GL_ALWAYS);
}

TEST_F(RendererTest, UploadChoosesFormatAndFiltersByBitsPerPixel) {
    struct Case {
        std::uint32_t bits;
        GLint internalFormat, minFilter, magFilter; // the internal format as it was asked for
    };
    for (Case c :
         {Case{0, GL_ALPHA8, GL_LINEAR, GL_NEAREST}, Case{32, 4, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
          Case{24, 3, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR}}) {
        TextureImage image(16, 16, c.bits == 0 ? 8 : c.bits);
        // The image is made with 8 bits and then marked 0, the value for which an alpha-only
        // texture without mipmaps is expected.
        image.bitsPerPixel = c.bits;
        renderer.uploadTexture(image, c.bits != 0);
        EXPECT_NE(image.textureName, 0u);
        GLint internal = 0, minFilter = 0, magFilter = 0, wrap = 0;
        // These queries answer for the texture bound at the moment, so they count on uploadTexture
        // leaving the image's texture bound.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        EXPECT_EQ(internal, c.internalFormat) << c.bits << " bits";
        EXPECT_EQ(minFilter, c.minFilter) << c.bits << " bits";
        EXPECT_EQ(magFilter, c.magFilter) << c.bits << " bits";
        EXPECT_EQ(wrap, c.bits != 0 ? GL_REPEAT : GL_CLAMP) << c.bits << " bits";
    }
}

TEST_F(RendererTest, GearShowsAtTheLeftEdgeOfTheListStripAndRendersTheSameTwice) {
    // The upload comes before the frames because drawGlowGear binds the name it gives.
    TextureImage glow = glowImage();
    renderer.uploadTexture(glow, true);
    // The teeth come from the same placement whose radii drawGlowGear uses.
    Gear gear(tables::gearPlacements[0].teeth);
    std::vector<std::uint8_t> frames[2];
    for (auto& frame : frames) {
        beginFrame();
        drawGlowGear(gear, glow);
        glFlush();
        readAll();
        frame.assign(bits, bits + width * height * 3);
    }
    EXPECT_EQ(frames[0], frames[1]);
    // The gear's centre projects to about (297, 57); its 1.1-unit tip circle is about 105
    // pixels across at the camera's distance of 6.
    int minX = width, maxX = 0, minY = height, maxY = 0;
    // Finds the box around the pixels that differ from the clear colour. With an empty frame minX
    // stays at width and maxX at 0, so the check for more than 80 pixels fails.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixel(x, y) != clearColour) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    EXPECT_NEAR((minX + maxX) / 2, 297, 6);
    EXPECT_NEAR((minY + maxY) / 2, 57, 6);
    EXPECT_GT(maxX - minX, 80);
    EXPECT_LT(maxX - minX, 130);
    EXPECT_NE(pixel(297, 57), clearColour);
}

// The text's bound counts characters, not bytes: of 254 two-byte letters and "AB", the "A" is the
// 255th character and drawn, the "B" is cut. The letters lie left of the canvas (each moves the
// pen 5 pixels), the "A" lands at x 10.
TEST_F(RendererTest, TheBoundOfTwoHundredAndFiftyFiveCountsCharacters) {
    std::string text;
    for (int i = 0; i < 254; ++i) text += "\xC3\xA9"; // é, narrow: 7 pixels less 2
    text += "AB";
    beginFrame();
    renderer.beginOverlay();
    glBindTexture(GL_TEXTURE_2D, renderer.fontTexture);
    glColor4f(1, 1, 1, 1);
    // The pen starts at 10 - 1270 = -1260, and 254 steps of 5 bring it back to 10. The text has
    // 510 bytes, so a bound of 255 bytes would end it among the accented letters and the "A" would
    // be missing.
    renderer.drawText(10 - 254 * 5, 20, 8, "%s", text.c_str());
    renderer.endOverlay();
    glFlush();
    readAll();
    // Counts white pixels in a box 6 wide. The "A" drawn from pen 10 covers x 11 to 15, so the box
    // at 10 holds it whole and the box at 16 starts just past it.
    auto litIn = [&](int left) {
        int lit = 0;
        for (int y = 12; y < 20; ++y)
            for (int x = left; x < left + 6; ++x) lit += pixel(x, y) == 0xffffffu;
        return lit;
    };
    EXPECT_GT(litIn(10), 4); // the "A"
    EXPECT_EQ(litIn(16), 0); // no "B"
}

} // namespace
