#include "app/PresentFrame.h"
#include "tables/WindowTable.h"

#include <gtest/gtest.h>
#include <vector>

using tables::keyColour;

namespace {

// A window-sized surface of a colour one step from the key, with a pixel set relative to the
// strip's top-left corner in the window.
struct KeySurface {
    explicit KeySurface(std::uint32_t ground = keyColour ^ 1u)
        : pixels(static_cast<std::size_t>(tables::windowWidth) * tables::windowHeight, ground) {}
    platform::Surface surface() {
        return {pixels.data(), tables::windowWidth, tables::windowHeight, tables::windowWidth};
    }
    void set(const tables::Strip& strip, int column, int row, std::uint32_t colour) {
        pixels[static_cast<std::size_t>((strip.windowY + row) * tables::windowWidth + strip.windowX +
                                        column)] = colour;
    }
    std::vector<std::uint32_t> pixels;
};

TEST(StripKey, FindsTheKeyAnywhereInTheStripAndNowhereElse) {
    struct Case {
        int column, row; // from the strip's corner; -1 means the last column or row
        std::uint32_t colour;
        bool found;
    };
    const Case cases[] = {
        {0, 0, keyColour, true},
        {1, 0, keyColour, true},
        {3, 0, keyColour, true},
        {4, 0, keyColour, true},
        {-1, 0, keyColour, true},
        {0, -1, keyColour, true},
        {-1, -1, keyColour, true},
        {2, 5, 0xff000000u | keyColour, true}, // the alpha byte is not part of the colour
        {2, 5, keyColour ^ 0x010000u, false},
        {2, 5, keyColour ^ 0x000100u, false},
        {2, 5, keyColour ^ 0x000001u, false},
    };
    // The window's strips, and narrow ones whose rows end between groups of four pixels.
    std::vector<tables::Strip> strips(std::begin(tables::strips), std::end(tables::strips));
    for (int width : {1, 3, 5, 6, 7}) strips.push_back({0, 0, width, 3, 20, 30});
    for (const tables::Strip& strip : strips)
        for (const Case& c : cases) {
            KeySurface s;
            const int column = c.column < 0 ? strip.width - 1 : c.column;
            const int row = c.row < 0 ? strip.height - 1 : c.row;
            if (column >= strip.width || row >= strip.height) continue;
            s.set(strip, column, row, c.colour);
            EXPECT_EQ(app::stripHoldsKey(strip, s.surface()), c.found)
                << "strip at " << strip.windowX << "," << strip.windowY << " width " << strip.width
                << ", pixel " << column << "," << row;
        }
}

TEST(StripKey, KeyPixelsJustOutsideTheStripDoNotCount) {
    for (const tables::Strip& strip : tables::strips) {
        const int outside[][2] = {
            {-1, 0}, {strip.width, 0}, {0, -1}, {0, strip.height}, {strip.width, strip.height}};
        for (const auto& at : outside) {
            KeySurface s;
            s.set(strip, at[0], at[1], keyColour);
            EXPECT_FALSE(app::stripHoldsKey(strip, s.surface())) << "pixel " << at[0] << "," << at[1];
        }
        KeySurface keyed(keyColour);
        EXPECT_TRUE(app::stripHoldsKey(strip, keyed.surface()));
    }
}

} // namespace
