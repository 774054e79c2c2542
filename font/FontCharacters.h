// Which characters a font shows: those its layout draws from a cell with a lit pixel, and the
// space (also the no-break space). Controls are never shown. For the built-in font that is every
// character of ASCII from the space to `~` (lower case as narrow capitals), the letters of
// Latin-1 and Latin Extended-A, a few signs and the typographic quotes and dashes; for a disk's
// font sheet, whatever it has painted. The answer comes from the font's own cells and layout, so
// it follows them.
// Thread rule: any thread.
#pragma once

#include "font/Font.h"

namespace render {

bool fontShows(char32_t character, const Font& font = builtInFont());

} // namespace render
