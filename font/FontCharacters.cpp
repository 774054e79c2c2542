/*
 * Spaces and controls are settled before the cell test, because code 127 would borrow the built-in
 * cell of `_`.
 */
#include "font/FontCharacters.h"

namespace render {

bool fontShows(char32_t character, const Font& font) {
    if (character == ' ' || character == 0xA0) return true;
    if (character < 0x20 || character == 0x7F || (character >= 0x80 && character < 0xA0)) return false;
    return cellLit(font, glyphCell(character, font.kind).cell);
}

} // namespace render
