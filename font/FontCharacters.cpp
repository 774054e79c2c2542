#include "font/FontCharacters.h"

#include "font/BitmapFont.h"
#include "font/TextLayout.h"

#include <array>
#include <cctype>
#include <cmath>
#include <vector>

namespace render {
namespace {

constexpr int imageWidth = 128, imageHeight = 64, cellSize = 8, cellColumns = 16;

// Whether the cell at (column, row) of the painted font image has a lit pixel.
bool cellLit(const std::vector<std::uint8_t>& image, int column, int row) {
    for (int y = row * cellSize; y < (row + 1) * cellSize; ++y)
        for (int x = column * cellSize; x < (column + 1) * cellSize; ++x)
            if (image[static_cast<std::size_t>(y * imageWidth + x)] != 0) return true;
    return false;
}

// The character whose glyph the layout draws for `character`, or -1 when it draws none that lies
// in the font image or has a lit pixel.
int drawnGlyph(const std::vector<std::uint8_t>& image, unsigned char character) {
    const char text[2] = {static_cast<char>(character), 0};
    std::vector<TextVertex> quads;
    layoutText(quads, 0, cellSize, cellSize, text, Wave{});
    if (quads.empty()) return -1;
    const int column = static_cast<int>(std::lround(quads[0].s * cellColumns));
    const int row = static_cast<int>(std::lround(quads[0].t * (imageHeight / cellSize)));
    if (column < 0 || column >= cellColumns || row < 0 || row >= imageHeight / cellSize) return -1;
    if (!cellLit(image, column, row)) return -1;
    return (row + 1) * cellColumns + column; // the layout's cell row n holds codes 16 (n + 1) on
}

std::array<bool, 256> shownCharacters() {
    std::vector<std::uint8_t> image(imageWidth * imageHeight, 0);
    bitmapFont.paintGlyphs(image.data());
    std::array<bool, 256> shown{};
    shown[' '] = true;
    for (int c = 0; c < 256; ++c) {
        if (c == ' ' || c == '\n' || c == 0) continue;
        const int glyph = drawnGlyph(image, static_cast<unsigned char>(c));
        shown[static_cast<std::size_t>(c)] = glyph >= 0 && (glyph == c || glyph == std::toupper(c));
    }
    return shown;
}

} // namespace

bool fontShows(unsigned char character) {
    static const std::array<bool, 256> shown = shownCharacters();
    return shown[character];
}

} // namespace render
