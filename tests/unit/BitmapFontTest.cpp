/*
 * Paints the font into a 128 x 64 image of 8 x 8 cells, 16 a row, and checks three glyphs against
 * drawn patterns, then each pixel against the cell layout.
 */
#include "font/BitmapFont.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace render;

namespace {

// The five rows of the glyph of `code` as painted in its cell, X lit and . unlit.
std::vector<std::string> glyphRows(const std::vector<std::uint8_t>& image, int code) {
    // The top row of cells stands for codes 16 to 31, hence the - 1: 'A' (65) is column 1, row 3,
    // its pixels x 9 to 13, y 24 to 28.
    int cellColumn = code % 16, cellRow = code / 16 - 1;
    std::vector<std::string> rows;
    for (int y = 0; y < 5; ++y) {
        std::string row;
        for (int x = 0; x < 5; ++x)
            row += image[(8 * cellRow + y) * 128 + 8 * cellColumn + 1 + x] ? 'X' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(BitmapFontTest, GlyphsLandInTheirCellsAsTheTableDrawsThem) {
    std::vector<std::uint8_t> image(128 * 64, 0);
    bitmapFont.paintGlyphs(image.data());
    EXPECT_EQ(glyphRows(image, '!'), (std::vector<std::string>{"..X..", "..X..", "..X..", ".....", "..X.."}));
    EXPECT_EQ(glyphRows(image, '0'), (std::vector<std::string>{".XXX.", "X..XX", "X.X.X", "XX..X", ".XXX."}));
    EXPECT_EQ(glyphRows(image, 'A'), (std::vector<std::string>{"..XXX", ".X..X", "X...X", "XXXXX", "X...X"}));
}

TEST(BitmapFontTest, OnlyGlyphPixelsArePaintedAndOnlyWithFullValues) {
    // 7 is neither of the painted values, so a pixel still holding it was left alone; outside
    // codes 33 to 95 and their 5 x 5 boxes it must survive.
    std::vector<std::uint8_t> image(128 * 64, 7);
    bitmapFont.paintGlyphs(image.data());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            int cellRow = y / 8, cellColumn = x / 8, inY = y % 8, inX = x % 8;
            int code = (cellRow + 1) * 16 + cellColumn;
            bool glyphPixel = code >= 33 && code <= 95 && inY < 5 && inX >= 1 && inX <= 5;
            std::uint8_t v = image[y * 128 + x];
            if (glyphPixel)
                EXPECT_TRUE(v == 0 || v == 255) << x << ", " << y;
            else
                EXPECT_EQ(v, 7) << x << ", " << y;
        }
}

} // namespace
