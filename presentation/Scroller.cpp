#include "presentation/Scroller.h"

#include "font/Utf8.h"
#include "render/GlRenderer.h"

#include <algorithm>
#include <iterator>

namespace presentation {

namespace {

constexpr int windowLength = 18;
constexpr int wrapMargin = 20;
// Nine frames a character: eight pixel slides, then the step (a lower-case letter advances the
// pen by 9 at size 12, so the text moves on without a seam).
constexpr int pixelsPerStep = 8;

struct Layer {
    float alpha;
    int x, y;
    float phase, amplitude;
};
// Two faint echoes, offset right and down, then the solid text.
constexpr Layer layers[] = {{0.3f, 114, 130, 1.0f, 3}, {0.4f, 112, 134, 2.0f, 3}, {1.0f, 110, 130, 0.0f, 2}};

} // namespace

void Scroller::setText(const std::string& text) {
    scrollText = text;
    render::codePointStarts(scrollText, starts);
    if (starts.size() < static_cast<std::size_t>(wrapMargin))
        scrollText.append(static_cast<std::size_t>(wrapMargin) - starts.size(), ' ');
    render::codePointStarts(scrollText, starts);
    scrollText += scrollText.substr(0, starts[static_cast<std::size_t>(wrapMargin)]);
    render::codePointStarts(scrollText, starts);
    starts.push_back(scrollText.size());
}

void Scroller::advanceScroller() {
    ++scrollPixel;
    if (scrollIndex + wrapMargin >= characterCount()) {
        scrollIndex = 0;
    } else if (scrollPixel > pixelsPerStep) {
        scrollPixel = 0;
        ++scrollIndex;
    }
}

// The layers go down in one draw, each in its own alpha, as if drawn one after another (their
// quads stay well inside the canvas, from x 102 on).
void Scroller::drawScroller(render::GlRenderer& renderer) const {
    const auto first = static_cast<std::size_t>(scrollIndex);
    const std::size_t last = std::min(first + windowLength, starts.size() - 1);
    const std::string window = scrollText.substr(starts[first], starts[last] - starts[first]);
    constexpr std::size_t count = std::size(layers);
    float colours[count][4];
    render::TextRun runs[count];
    for (std::size_t i = 0; i < count; ++i) {
        const Layer& layer = layers[i];
        colours[i][0] = scrollColour[0], colours[i][1] = scrollColour[1], colours[i][2] = scrollColour[2];
        colours[i][3] = layer.alpha;
        const render::Wave wave{layer.phase, layer.amplitude};
        runs[i] = {layer.x - scrollPixel, layer.y, 12, wave, colours[i], window.c_str()};
    }
    renderer.drawTextRuns(runs, static_cast<int>(count));
}

} // namespace presentation
