// The built-in font's second table: the glyphs beyond the classic 63, for Latin-1 and Latin
// Extended-A (U+00A1 to U+017F), the typographic quotes and dashes, and the characters of ASCII
// the classic glyphs leave out (` _ { | } ~). They are drawn in the classic glyphs' style, five
// pixels wide, the letters five rows tall; most are a classic capital with an accent, and small
// letters are their capitals, as in the classic font. Each lies in a cell from code 0x80 on, its
// letter in rows 2 to 6 of the cell, an accent in rows 0 and 1, a cedilla or an ogonek in row 7
// (tables/FontTable.h).
// Thread rule: any thread (the glyphs are worked out once, on first use).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace render {

struct ExtraGlyph {
    char32_t character;
    char32_t cell;                    // the font image's cell it is painted in
    bool wide;                        // drawn at the full width of a capital; small letters are drawn narrow
    std::array<std::uint8_t, 8> rows; // the cell's rows from the top; bit 4 is the leftmost pixel
};

const std::vector<ExtraGlyph>& extraGlyphs();

// The glyph of `character` in the second table, or none.
const ExtraGlyph* findExtraGlyph(char32_t character);

// Paints the second table's glyphs into the font image (tables/FontTable.h), lit 255, at columns
// 1 to 5 of their cells; nothing else is written, the classic image's rows least of all.
void paintExtraGlyphs(std::uint8_t* pixels);

} // namespace render
