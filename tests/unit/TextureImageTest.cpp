/*
 * Paints into small images in memory and compares the raw bytes. Single pixels come first, with
 * their wrapping and channel conversion, then the rectangles and rings. The constructor's third
 * argument is bits per pixel, and the expected vectors have one byte for each channel: four, three
 * or one. Colours are given as floats and scaled by 255 with the fraction dropped.
 */
#include "render/TextureImage.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace render;

namespace {

std::vector<std::uint8_t> pixelAt(const TextureImage& image, std::uint32_t row, std::uint32_t column) {
    // Rows are stored one after another: in a 4 by 4 image of 32 bits, row 1, column 2 starts at
    // byte (1 * 4 + 2) * 4 = 24.
    auto start = image.pixels.begin() + (row * image.width + column) * image.bytesPerPixel;
    return {start, start + image.bytesPerPixel};
}

TEST(TextureImageTest, NewImagesStartBlackAndOpaqueWhereTheyHaveAlpha) {
    TextureImage rgba(16, 8, 32), rgb(16, 8, 24), alpha(16, 8, 8);
    for (std::uint32_t row = 0; row < 8; ++row)
        for (std::uint32_t column = 0; column < 16; ++column) {
            EXPECT_EQ(pixelAt(rgba, row, column), (std::vector<std::uint8_t>{0, 0, 0, 255}));
            EXPECT_EQ(pixelAt(rgb, row, column), (std::vector<std::uint8_t>{0, 0, 0}));
            EXPECT_EQ(pixelAt(alpha, row, column), (std::vector<std::uint8_t>{0}));
        }
    EXPECT_EQ(rgba.pixels.size(), 16u * 8u * 4u);
    EXPECT_EQ(rgba.textureName, 0u);
}

TEST(TextureImageTest, CoordinatesWrapByAbsoluteValue) {
    struct Case {
        std::uint32_t width, height;
        std::int32_t row, column;
        std::uint32_t wantRow, wantColumn;
    };
    // The sign is dropped before the remainder is taken: row -3 becomes 3, not 125, and column
    // -129 becomes 129 % 128 = 1. Unequal sides show that rows wrap by height and columns by
    // width.
    for (Case c : {Case{128, 128, -3, 130, 3, 2}, Case{128, 64, 64, 128, 0, 0}, Case{128, 64, 70, -129, 6, 1},
                   Case{128, 64, -1, -1, 1, 1}}) {
        TextureImage image(c.width, c.height, 32);
        image.setPixel(c.row, c.column, 1, 0.5f, 0.25f, 0.75f);
        EXPECT_EQ(pixelAt(image, c.wantRow, c.wantColumn), (std::vector<std::uint8_t>{255, 127, 63, 191}))
            << "setPixel(" << c.row << ", " << c.column << ")";
    }
}

TEST(TextureImageTest, ChannelsAreScaledTruncatedAndClampedFromAboveOnly) {
    struct Case {
        float value;
        std::uint8_t colour, alpha;
    };
    // Red, green and blue are clamped at 1; alpha keeps the low eight bits of its product.
    for (Case c :
         {Case{1.5f, 255, 126}, Case{0.999f, 254, 254}, Case{0.5f, 127, 127}, Case{-0.5f, 129, 129}}) {
        TextureImage image(4, 4, 32);
        image.setPixel(1, 2, c.value, c.value, c.value, c.value);
        EXPECT_EQ(pixelAt(image, 1, 2), (std::vector<std::uint8_t>{c.colour, c.colour, c.colour, c.alpha}))
            << "value " << c.value;
    }
}

TEST(TextureImageTest, OneBytePixelsKeepOnlyRed) {
    TextureImage image(4, 4, 8);
    // Red gives 0.2 * 255 = 51; the other channels are 1, so a mix-up would store 255.
    image.setPixel(2, 3, 0.2f, 1, 1, 1);
    EXPECT_EQ(pixelAt(image, 2, 3), (std::vector<std::uint8_t>{51}));
    EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), 0), 15);
}

TEST(TextureImageTest, FillRectCoversItsHalfOpenRangeAndEmptyRangesPaintNothing) {
    TextureImage image(8, 8, 24);
    // After the colour come the first column, first row, end column and end row; the ends are not
    // painted.
    image.fillRect(1, 1, 1, 1, 3, 3, 3, 6); // no columns
    image.fillRect(1, 1, 1, 1, 2, 5, 6, 5); // no rows
    EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), 255), 0);
    image.fillRect(1, 0, 0, 1, 2, 1, 4, 4);
    for (std::uint32_t row = 0; row < 8; ++row)
        for (std::uint32_t column = 0; column < 8; ++column) {
            bool inside = column >= 2 && column < 4 && row >= 1 && row < 4;
            EXPECT_EQ(pixelAt(image, row, column)[0], inside ? 255 : 0) << row << ", " << column;
        }
}

TEST(TextureImageTest, OneRingPaintsOnlyTheCentreAtCappedIntensity) {
    TextureImage image(16, 16, 32);
    // Intensity 1.7 is capped at 1, so 0.5 gives 127; uncapped it would give 216. Alpha is 0.8 *
    // 255 = 204.
    image.drawRings(0.5f, 0.5f, 0.5f, 0.8f, 8, 8, 1, 1.7f);
    for (std::uint32_t row = 0; row < 16; ++row)
        for (std::uint32_t column = 0; column < 16; ++column) {
            auto want = row == 8 && column == 8 ? std::vector<std::uint8_t>{127, 127, 127, 204}
                                                : std::vector<std::uint8_t>{0, 0, 0, 255};
            EXPECT_EQ(pixelAt(image, row, column), want) << row << ", " << column;
        }
}

TEST(TextureImageTest, RingsFadeOutwardsWithUnscaledAlpha) {
    TextureImage image(128, 128, 32);
    image.drawRings(1, 1, 1, 0.8f, 64, 64, 60, 1.2f);
    EXPECT_EQ(pixelAt(image, 64, 64), (std::vector<std::uint8_t>{255, 255, 255, 204}));
    // Radius 59 at theta 0 lies straight "down" the rows: k = 1.2 - 59/60 = 0.2167.
    EXPECT_EQ(pixelAt(image, 64 + 59, 64), (std::vector<std::uint8_t>{55, 55, 55, 204}));
    // The corner is about 90 pixels from the centre, beyond the largest radius of 59, so it keeps
    // its initial opaque black.
    EXPECT_EQ(pixelAt(image, 0, 0), (std::vector<std::uint8_t>{0, 0, 0, 255}));
}

} // namespace
