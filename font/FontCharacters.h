// Which characters the built-in bitmap font shows: those whose text layout draws a lit glyph that
// is the character's own, or for a lower-case letter its capital (lower case shows as narrow
// capitals), and the space. The answer comes from the font's own glyphs and layout, so it
// follows them; a code the layout maps onto another character's glyph (`[` onto `;`) is not shown.
// Thread rule: any thread (the answers are worked out once, on first use).
#pragma once

namespace render {

bool fontShows(unsigned char character);

} // namespace render
