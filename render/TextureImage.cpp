/*
 * Paints a pixel buffer in plain memory, with no OpenGL call. Filling, rings and the initial black
 * all go through setPixel, which alone wraps coordinates, clamps colours and finds the bytes.
 * Shapes may therefore run past an edge without writing outside the buffer, and painting an image
 * without pixels does nothing.
 */
#include "render/TextureImage.h"

#include <cmath>
#include <cstdlib>

namespace render {

namespace {

// The low eight bits of value x 255, truncated toward zero.
std::uint8_t channel(float value) {
    // 0.5 gives 127; -0.5 gives -127, whose low eight bits are 129.
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(value * 255.0f) & 0xff);
}

std::uint32_t wrapIndex(std::int32_t index, std::uint32_t size) {
    // Widened first, because the lowest 32-bit integer has no positive counterpart in 32 bits. The
    // size must not be zero.
    auto magnitude = static_cast<std::uint32_t>(std::abs(static_cast<std::int64_t>(index)));
    return magnitude % size;
}

} // namespace

TextureImage::TextureImage(std::uint32_t w, std::uint32_t h, std::uint32_t bits) {
    create(w, h, bits);
}

void TextureImage::create(std::uint32_t w, std::uint32_t h, std::uint32_t bits) {
    bitsPerPixel = bits;
    bytesPerPixel = bits / 8;
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(width) * height * bytesPerPixel, 0);
    // The bytes are already zero; this pass makes 32-bit images opaque by setting alpha to 255.
    for (std::uint32_t column = 0; column < width; ++column)
        for (std::uint32_t row = 0; row < height; ++row)
            setPixel(static_cast<std::int32_t>(row), static_cast<std::int32_t>(column), 0, 0, 0, 1);
}

void TextureImage::destroy() {
    // Width and height keep their values; the empty buffer is what stops later painting.
    pixels = {};
}

void TextureImage::setPixel(std::int32_t row, std::int32_t column, float r, float g, float b, float a) {
    if (pixels.empty()) return;
    std::uint32_t y = wrapIndex(row, height), x = wrapIndex(column, width);
    if (r > 1) r = 1;
    if (g > 1) g = 1;
    if (b > 1) b = 1;
    // At width 64 and 4 bytes a pixel, row 2, column 3 starts at byte (2 x 64 + 3) x 4 = 524.
    std::uint8_t* pixel = pixels.data() + (static_cast<std::size_t>(y) * width + x) * bytesPerPixel;
    if (bitsPerPixel == 32) pixel[3] = channel(a);
    if (bitsPerPixel >= 24) {
        pixel[2] = channel(b);
        pixel[1] = channel(g);
    }
    pixel[0] = channel(r);
}

void TextureImage::fillRect(float r, float g, float b, float a, std::int32_t column0, std::int32_t row0,
                            std::int32_t column1, std::int32_t row1) {
    // The end column and row are left out: columns 2 to 5 paint 2, 3 and 4.
    for (std::int32_t column = column0; column < column1; ++column)
        for (std::int32_t row = row0; row < row1; ++row) setPixel(row, column, r, g, b, a);
}

void TextureImage::drawRings(float r, float g, float b, float a, std::int32_t centreRow,
                             std::int32_t centreColumn, std::int32_t count, float startIntensity) {
    for (std::int32_t i = 0; i < count; ++i) {
        // Ring i has radius i and dims outwards. From a start of 1.5 with 60 rings, rings 0 to 30
        // are at full strength and ring 45 at 0.75. A start of at least 1 keeps every factor above
        // zero.
        float k = startIntensity - static_cast<float>(i) / static_cast<float>(count);
        float m = k > 1 ? 1 : k;
        // 0.005 rad steps up to 6.28: 1256 points, dense enough to close a ring of radius 60.
        for (float theta = 0; theta < 6.28f; theta += 0.005f) {
            auto dy = static_cast<std::int32_t>(static_cast<float>(i) * std::cos(theta));
            auto dx = static_cast<std::int32_t>(static_cast<float>(i) * std::sin(theta));
            setPixel(centreRow + dy, centreColumn + dx, r * m, g * m, b * m, a);
        }
    }
}

} // namespace render
