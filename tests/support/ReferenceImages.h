// Reference images: the canvas after drawScene at a few fixed states, and the whole window (the
// assembled skin with the strips of the resting scene), each reached through the production code
// alone. tests/reference/ holds them as PNG files; make_references writes them anew and the
// reference test compares against them pixel by pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb; // 0xRRGGBB, row by row from the top
};

// The names of the references, in the order they are made.
const std::vector<std::string>& referenceNames();
// Renders the named reference from a freshly built scene.
Image renderReference(const std::string& name);

// Whether the named reference's pixel is one that reaches the screen: every pixel of the window;
// of the canvas only those in the three strips. The rest of the canvas is never shown, and a
// frame drawn from kept layers leaves it as it was (presentation/SceneLayers.h).
bool shownPixel(const std::string& name, int x, int y);

// How many of the pixels the reference shows differ; writes `diff` (differing pixels red over a
// dimmed copy of `expected`, the pixels not shown dimmed further).
long comparePixels(const std::string& name, const Image& expected, const Image& actual, Image& diff);

} // namespace testsupport
