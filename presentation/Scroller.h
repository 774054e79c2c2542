// The credits scroller: a line of wavy text running right to left through the lowest strip.
//
// The text is built once from its segments; its last 20 characters repeat its first 20, so when
// the 18-character window reaches the end it continues from the start showing the same letters:
// the wrap cannot be seen. The window slides one pixel a frame and steps one character every
// nine frames; it is drawn three times, two faint echoes and the solid text on top.
// Thread rule: user-interface thread only.
#pragma once

#include <string>

namespace render {
class GlRenderer;
}

namespace presentation {

extern std::string scrollText;
extern int scrollIndex;
extern int scrollPixel;
extern float scrollColour[3];

void buildScrollText();
void advanceScroller();
void drawScroller(render::GlRenderer& renderer);
// Empties the text and puts the scroller back to its start (for tests).
void resetScroller();

} // namespace presentation
