// A font as the text layout draws it: the font image of 8 x 8 cells (tables/FontTable.h) and
// which cell each character is drawn from, at which width.
//
// The built-in font is the classic image of 63 glyphs, untouched, with the second table's glyphs
// (font/ExtraGlyphs.h) in the cells below it; lower case is drawn from the capitals' cells. A
// disk's own font comes from its font sheet (font/FontSheet.h), one cell a code point, lower
// case included. In both, capitals and the signs of ASCII up to `Z` are drawn at full width and
// every other character one pixel narrower, the typographic marks come from the cells
// tables::markCells gives, and a character without a cell is laid out from a blank cell: it
// moves the pen like a glyph and shows nothing.
// Thread rule: any thread; the built-in font is painted once, on first use.
#pragma once

#include <cstdint>
#include <vector>

namespace render {

enum class FontKind { builtIn, sheet };

struct Font {
    FontKind kind = FontKind::builtIn;
    std::vector<std::uint8_t> pixels; // tables::fontImageWidth x fontImageHeight, 0 unlit
};

struct GlyphCell {
    char32_t cell; // the code whose cell it is, as the font image lays cells out
    bool wide;
};

// The cell `character` is drawn from in a font of this kind (a newline and other controls from
// the cell of their own code, which lies above the image and shows nothing).
GlyphCell glyphCell(char32_t character, FontKind kind);

// Whether the glyph of `cell` stands two rows lower in it, with room for an accent above.
bool raisedCell(char32_t cell);

// Whether the cell holds a lit pixel.
bool cellLit(const Font& font, char32_t cell);

// The built-in font, painted.
const Font& builtInFont();

} // namespace render
