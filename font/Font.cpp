/*
 * Maps a character to the cell and width it is drawn with, and paints the built-in image those
 * cells refer to. glyphCell settles ASCII first, then the typographic marks, then the rest by kind
 * of font; layout and the test for shown characters both go through it, so they agree.
 */
#include "font/Font.h"

#include "font/BitmapFont.h"
#include "font/ExtraGlyphs.h"
#include "tables/FontTable.h"

namespace render {
namespace {

bool controlCode(char32_t character) {
    return character < 0x20 || character == 0x7F || (character >= 0x80 && character < 0xA0);
}

// The characters of ASCII above `Z`, drawn narrow: the built-in font moves a few of them to
// spare cells and draws lower case from the capitals'; a sheet has a cell for each.
char32_t narrowAsciiCell(char32_t character, FontKind kind) {
    if (kind == FontKind::sheet) return character;
    // The moved cells are tried before the case rule, which would turn `{` (123) into 91, the cell
    // of `[`.
    for (const tables::CellPlace& place : tables::builtInMovedCells)
        if (place.character == character) return place.cell;
    return character >= 'a' ? character - 32 : character;
}

Font paintBuiltInFont() {
    Font font;
    // The image must start at 0, as paintExtraGlyphs writes lit pixels alone.
    font.pixels.assign(static_cast<std::size_t>(tables::fontImageWidth) * tables::fontImageHeight, 0);
    bitmapFont.paintGlyphs(font.pixels.data());
    paintExtraGlyphs(font.pixels.data());
    return font;
}

} // namespace

GlyphCell glyphCell(char32_t character, FontKind kind) {
    // Controls below the space pass through here too: a newline gets cell 10, above the image.
    if (character <= 'Z') return {character, true};
    if (character < 0x80) return {narrowAsciiCell(character, kind), false};
    for (const tables::CellPlace& place : tables::markCells)
        if (place.character == character) return {place.cell, true};
    const ExtraGlyph* glyph = findExtraGlyph(character);
    if (kind == FontKind::builtIn)
        return glyph != nullptr ? GlyphCell{glyph->cell, glyph->wide}
                                : GlyphCell{tables::blankFontCell, false};
    if (controlCode(character) || character > tables::lastFontCell) return {tables::blankFontCell, false};
    // A sheet has its own drawing, but the width still follows the second table: É is wide, é
    // narrow, and a character unknown there narrow.
    return {character, glyph != nullptr && glyph->wide};
}

bool raisedCell(char32_t cell) {
    return cell >= tables::raisedCellsFrom;
}

bool cellLit(const Font& font, char32_t cell) {
    using namespace tables;
    // Cells below 16 would give row -1 and an index before the image.
    if (cell < fontCellColumns || cell > lastFontCell) return false;
    const int column = static_cast<int>(cell % fontCellColumns),
              row = static_cast<int>(cell / fontCellColumns) - 1;
    for (int y = row * fontCellSize; y < (row + 1) * fontCellSize; ++y)
        for (int x = column * fontCellSize; x < (column + 1) * fontCellSize; ++x)
            if (font.pixels[static_cast<std::size_t>(y) * fontImageWidth + static_cast<std::size_t>(x)] != 0)
                return true;
    return false;
}

const Font& builtInFont() {
    static const Font font = paintBuiltInFont();
    return font;
}

} // namespace render
