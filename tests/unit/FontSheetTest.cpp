// A disk's font sheet: the starting sheet made from the built-in font draws every character as
// the built-in font does, a sheet's own cells are its own (lower case included), and a picture
// of another size is no font sheet.
#include "font/FontSheet.h"
#include "font/FontCharacters.h"
#include "font/TextLayout.h"
#include "font/Utf8.h"
#include "tables/FontTable.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <utility>

using namespace render;

namespace {

// The lit pixels of `text` at size 8 (a texel a pixel) in `font`: where each quad puts its cell.
std::set<std::pair<int, int>> drawnPixels(const Font& font, const std::string& text) {
    std::vector<TextVertex> quads;
    layoutText(quads, 0, 20, 8, text.c_str(), Wave{}, font.kind);
    std::set<std::pair<int, int>> lit;
    for (std::size_t i = 0; i < quads.size(); i += 4) {
        const int column = static_cast<int>(std::lround(quads[i].s * tables::fontCellColumns));
        const int row = static_cast<int>(std::lround(quads[i].t * tables::fontCellRows));
        if (row < 0) continue; // a control's cell, above the image
        for (int y = 0; y < tables::fontCellSize; ++y)
            for (int x = 0; x < tables::fontCellSize; ++x)
                if (font.pixels[static_cast<std::size_t>((row * tables::fontCellSize + y) *
                                                             tables::fontImageWidth +
                                                         column * tables::fontCellSize + x)] != 0)
                    lit.insert({static_cast<int>(quads[i].x) + x, static_cast<int>(quads[i].y) + y});
    }
    return lit;
}

Font sheetFont(const std::vector<std::uint8_t>& grey, int height) {
    std::vector<std::uint32_t> argb;
    for (std::uint8_t level : grey) argb.push_back(0xff000000u | level * 0x010101u);
    Font font;
    std::string problem;
    EXPECT_TRUE(fontFromSheet(argb.data(), tables::fontImageWidth, height, font, problem)) << problem;
    return font;
}

TEST(FontSheetTest, TheStartingSheetDrawsAsTheBuiltInFont) {
    int height = 0;
    const std::vector<std::uint8_t> grey = startingSheet(height);
    const Font sheet = sheetFont(grey, height);
    EXPECT_EQ(sheet.kind, FontKind::sheet);
    std::string every;
    for (char32_t c = tables::sheetFirstCode; c <= tables::startingSheetLastCode; ++c) {
        if (!fontShows(c)) continue;
        const std::string one =
            c < 0x80 ? std::string(1, static_cast<char>(c))
                     : std::string{static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
        every += one;
        EXPECT_EQ(drawnPixels(sheet, one), drawnPixels(builtInFont(), one))
            << "U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_TRUE(fontShows(c, sheet));
    }
    for (const tables::CellPlace& mark : tables::markCells) EXPECT_TRUE(fontShows(mark.character, sheet));
    EXPECT_GT(every.size(), 300u);
}

// A sheet has a cell for every code point: its lower case is its own, and what it leaves unlit
// it does not show.
TEST(FontSheetTest, ASheetsCellsAreItsOwn) {
    const int rows = tables::sheetMaxRows;
    std::vector<std::uint8_t> grey(
        static_cast<std::size_t>(tables::fontImageWidth) * rows * tables::fontCellSize, 0);
    auto light = [&grey](char32_t code) {
        const std::size_t cell = code - tables::sheetFirstCode;
        const std::size_t x = cell % tables::fontCellColumns * tables::fontCellSize + 3,
                          y = cell / tables::fontCellColumns * tables::fontCellSize + 3;
        grey[y * tables::fontImageWidth + x] = 200;
    };
    light('a');
    light(0x141);
    light(tables::lastFontCell);
    const Font sheet = sheetFont(grey, rows * tables::fontCellSize);
    EXPECT_TRUE(fontShows('a', sheet));
    EXPECT_FALSE(fontShows('A', sheet));
    EXPECT_TRUE(fontShows(0x141, sheet));
    EXPECT_FALSE(fontShows(0x142, sheet));
    EXPECT_TRUE(fontShows(tables::lastFontCell, sheet));
    EXPECT_TRUE(fontShows(' ', sheet));
}

TEST(FontSheetTest, APictureOfAnotherSizeIsNoFontSheet) {
    const std::pair<int, int> sizes[] = {
        {tables::fontImageWidth - 8, 64},
        {tables::fontImageWidth, 0},
        {tables::fontImageWidth, 61},
        {tables::fontImageWidth, (tables::sheetMaxRows + 1) * tables::fontCellSize}};
    for (const auto& [width, height] : sizes) {
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * height, 0xffffffffu);
        Font font;
        std::string problem;
        EXPECT_FALSE(fontFromSheet(argb.data(), width, height, font, problem)) << width << " x " << height;
        EXPECT_NE(problem.find(std::to_string(width) + " x " + std::to_string(height)), std::string::npos)
            << problem;
    }
}

} // namespace
