// The built-in font's second table as it lands in the font image: the classic image untouched,
// the accented letters drawn as their classic capitals with an accent, small letters as their
// capitals, each character in a cell of its own.
#include "font/ExtraGlyphs.h"
#include "font/BitmapFont.h"
#include "font/Font.h"
#include "tables/FontTable.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace render;

namespace {

// The rows of `cell` from `first` on, X lit and . unlit, in the glyph's columns 1 to 5.
std::vector<std::string> cellRows(char32_t cell, int first, int count) {
    const Font& font = builtInFont();
    const int column = static_cast<int>(cell % tables::fontCellColumns),
              row = static_cast<int>(cell / tables::fontCellColumns) - 1;
    std::vector<std::string> rows;
    for (int y = first; y < first + count; ++y) {
        std::string line;
        for (int x = 1; x <= 5; ++x)
            line += font.pixels[static_cast<std::size_t>((row * tables::fontCellSize + y) *
                                                             tables::fontImageWidth +
                                                         column * tables::fontCellSize + x)] != 0
                        ? 'X'
                        : '.';
        rows.push_back(line);
    }
    return rows;
}

bool blank(const std::vector<std::string>& rows) {
    for (const std::string& row : rows)
        if (row.find('X') != std::string::npos) return false;
    return true;
}

TEST(ExtraGlyphsTest, TheClassicImageStaysAsTheClassicTablePaintsIt) {
    std::vector<std::uint8_t> classic(
        static_cast<std::size_t>(tables::fontImageWidth) * tables::fontImageHeight, 0);
    bitmapFont.paintGlyphs(classic.data());
    const std::vector<std::uint8_t>& font = builtInFont().pixels;
    ASSERT_EQ(font.size(), classic.size());
    const std::size_t classicBytes =
        static_cast<std::size_t>(tables::fontImageWidth) * tables::classicFontImageHeight;
    EXPECT_TRUE(std::equal(classic.begin(), classic.begin() + static_cast<long>(classicBytes), font.begin()));
    for (const ExtraGlyph& glyph : extraGlyphs())
        EXPECT_GE(glyph.cell / tables::fontCellColumns - 1,
                  static_cast<char32_t>(tables::classicFontImageHeight / tables::fontCellSize))
            << "U+" << std::hex << static_cast<unsigned>(glyph.character);
}

// A letter with an accent is its classic capital two rows down, the accent above it or, for a
// cedilla or an ogonek, below; the small letter looks the same.
TEST(ExtraGlyphsTest, AccentedLettersAreTheirClassicCapitalsWithTheAccent) {
    struct Case {
        char32_t capital, small;
        char base;
        bool below;
    };
    const Case cases[] = {
        {0xC9, 0xE9, 'E', false},   {0xC4, 0xE4, 'A', false}, {0xD3, 0xF3, 'O', false},
        {0x179, 0x17A, 'Z', false}, {0xC7, 0xE7, 'C', true},  {0x104, 0x105, 'A', true},
        {0x160, 0x161, 'S', false}, {0xD1, 0xF1, 'N', false},
    };
    const int raised = tables::raisedRows;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("base ") + c.base);
        EXPECT_EQ(cellRows(c.capital, raised, 5), cellRows(static_cast<char32_t>(c.base), 0, 5));
        EXPECT_EQ(blank(cellRows(c.capital, 0, raised)), c.below);
        EXPECT_EQ(blank(cellRows(c.capital, raised + 5, 1)), !c.below);
        EXPECT_EQ(cellRows(c.small, 0, 8), cellRows(c.capital, 0, 8));
        EXPECT_TRUE(findExtraGlyph(c.capital)->wide);
        EXPECT_FALSE(findExtraGlyph(c.small)->wide);
    }
}

// Letters of their own shape are lit and differ from the classic letter they resemble.
TEST(ExtraGlyphsTest, LettersOfTheirOwnDifferFromTheClassicOnes) {
    const std::pair<char32_t, char> cases[] = {
        {0xDF, 'B'}, {0x141, 'L'}, {0xD8, 'O'}, {0xC6, 'A'}, {0x152, 'O'}};
    for (const auto& [letter, like] : cases) {
        SCOPED_TRACE(like);
        EXPECT_FALSE(blank(cellRows(letter, tables::raisedRows, 5)));
        EXPECT_NE(cellRows(letter, tables::raisedRows, 5), cellRows(static_cast<char32_t>(like), 0, 5));
    }
}

TEST(ExtraGlyphsTest, EachCharacterHasACellOfItsOwnInsideTheImage) {
    std::set<char32_t> cells;
    for (const ExtraGlyph& glyph : extraGlyphs()) {
        EXPECT_TRUE(cells.insert(glyph.cell).second)
            << "cell " << static_cast<unsigned>(glyph.cell) << " twice";
        EXPECT_LE(glyph.cell, tables::lastFontCell);
        EXPECT_GE(glyph.cell, tables::raisedCellsFrom);
    }
}

} // namespace
