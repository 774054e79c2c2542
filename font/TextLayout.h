// Where the text operations put their quads: one textured quad per character, four vertices in
// the order they are sent to OpenGL (top left, bottom left, bottom right, top right; counter-
// clockwise on the screen, whose y runs down), so they survive back-face culling.
//
// The text is UTF-8, laid out a code point at a time. The pen starts at (x, y), y being the bottom
// edge of the first line. A space (and a no-break space) moves it 8 pixels whatever the size.
// Each other character is drawn from the cell and at the width its font gives (font/Font.h):
// capitals and the signs up to `Z` at full width, the rest one pixel narrower (in the built-in
// font lower case shows as narrow capitals). A cell whose glyph stands two rows lower, below its
// accent, is drawn a quarter of the size higher, so its letter stands on the line. A newline
// moves the pen down by the last glyph width plus 2 and back to the left edge, and is itself
// laid out as an (invisible) glyph.
// Wavy text moves only the y of each corner: the top corners by A cos(X / 8 + phase), the bottom
// corners by A sin(X / 8 + phase), X being the corner's own x.
#pragma once

#include "font/Font.h"

#include <vector>

namespace render {

struct TextVertex {
    float s, t; // texture coordinates in the font image
    float x, y; // overlay pixels
};

struct Wave {
    float phase = 0;
    float amplitude = 0;
};

void layoutText(std::vector<TextVertex>& quads, int x, int y, float size, const char* text, const Wave& wave,
                FontKind font = FontKind::builtIn);

} // namespace render
