// Where the text operations put their quads: one textured quad per character, four vertices in
// the order they are sent to OpenGL (top left, bottom left, bottom right, top right; counter-
// clockwise on the screen, whose y runs down), so they survive back-face culling.
//
// The pen starts at (x, y), y being the bottom edge of the first line. A space moves it 8 pixels
// whatever the size. Codes above 90 are drawn narrow, one pixel less wide, with the glyph of the
// code 32 lower (lower case shows as narrow capitals). A newline moves the pen down by the last
// glyph width plus 2 and back to the left edge, and is itself laid out as an (invisible) glyph.
// Wavy text moves only the y of each corner: the top corners by A cos(X / 8 + phase), the bottom
// corners by A sin(X / 8 + phase), X being the corner's own x.
#pragma once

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

void layoutText(std::vector<TextVertex>& quads, int x, int y, float size, const char* text, const Wave& wave);

} // namespace render
