// The credits scroller: a line of wavy text running right to left through the lowest strip.
//
// The text is the disk's (UTF-8; the window counts characters, not bytes), padded with spaces to
// 20 characters at least and followed by its own
// first 20, so when the 18-character window reaches the end it continues from the start showing
// the same letters: the wrap cannot be seen. The window slides one pixel a frame and steps one character
// every nine frames; it is drawn three times, two faint echoes and the solid text on top. Thread rule:
// user-interface thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace render {
class GlRenderer;
}

namespace presentation {

class Scroller {
  public:
    void setText(const std::string& text);
    void advanceScroller();
    void drawScroller(render::GlRenderer& renderer) const;

    // How many characters the text has.
    int characterCount() const { return static_cast<int>(starts.size()) - 1; }

    std::string scrollText;
    int scrollIndex = 0; // the first character of the window
    int scrollPixel = 0; // how far the window has slid left since its last character step
    float scrollColour[3] = {0, 0, 0};

  private:
    // Where each character of the text begins, and the text's end.
    std::vector<std::size_t> starts{0};
};

} // namespace presentation
