#include "font/TextLayout.h"

#include "tables/FontTable.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace render;

namespace {

std::vector<TextVertex> layout(int x, int y, float size, const char* text, Wave wave = {}) {
    std::vector<TextVertex> quads;
    layoutText(quads, x, y, size, text, wave);
    return quads;
}

// The signed area of a quad on the screen (y down): positive when its vertices run
// counter-clockwise as OpenGL sees them after the overlay's flip.
float orientation(const TextVertex* q) {
    // The shoelace sum gives twice the area. An 8 by 8 quad in the layout's vertex order sums to
    // -128, so the result is +64; the opposite order would give -64.
    float area = 0;
    for (int i = 0; i < 4; ++i) {
        const TextVertex &a = q[i], &b = q[(i + 1) % 4];
        area += a.x * b.y - b.x * a.y;
    }
    return -area / 2;
}

TEST(TextLayoutTest, TwoCapitalsAtSizeEight) {
    auto q = layout(10, 20, 8, "AB");
    ASSERT_EQ(q.size(), 8u);
    EXPECT_FLOAT_EQ(q[0].x, 10);
    EXPECT_FLOAT_EQ(q[0].y, 12); // top left
    EXPECT_FLOAT_EQ(q[1].x, 10);
    EXPECT_FLOAT_EQ(q[1].y, 20); // bottom left
    EXPECT_FLOAT_EQ(q[2].x, 18);
    EXPECT_FLOAT_EQ(q[2].y, 20); // bottom right
    EXPECT_FLOAT_EQ(q[3].x, 18);
    EXPECT_FLOAT_EQ(q[3].y, 12); // top right
    EXPECT_FLOAT_EQ(q[4].x, 16);
    EXPECT_FLOAT_EQ(q[6].x, 24);
    // A is code 65: cell column 1, row 4 - 1 = 3.
    EXPECT_FLOAT_EQ(q[0].s, 1.0f / tables::fontCellColumns);
    EXPECT_FLOAT_EQ(q[0].t, 3.0f / tables::fontCellRows);
    EXPECT_FLOAT_EQ(q[2].s, 2.0f / tables::fontCellColumns);
    EXPECT_FLOAT_EQ(q[2].t, 4.0f / tables::fontCellRows);
    // The pen ends at 22: a third glyph would start there.
    EXPECT_FLOAT_EQ(layout(10, 20, 8, "ABC")[8].x, 22);
    for (std::size_t i = 0; i < q.size(); i += 4) EXPECT_GT(orientation(&q[i]), 0) << "quad " << i / 4;
}

TEST(TextLayoutTest, LowerCaseIsANarrowCapitalWithASlantedTop) {
    auto q = layout(10, 20, 8, "a");
    ASSERT_EQ(q.size(), 4u);
    // The width is 7 instead of 8, and the top right corner sits at 13, one pixel below the top
    // left at 12. The texture cell is the one of the capital.
    EXPECT_FLOAT_EQ(q[2].x - q[0].x, 7);
    EXPECT_FLOAT_EQ(q[3].x, 17);
    EXPECT_FLOAT_EQ(q[3].y, 13);
    EXPECT_FLOAT_EQ(q[0].s, layout(0, 0, 8, "A")[0].s);
    EXPECT_FLOAT_EQ(q[0].t, layout(0, 0, 8, "A")[0].t);
    EXPECT_GT(orientation(q.data()), 0);
}

TEST(TextLayoutTest, SpaceAdvancesEightWhateverTheSize) {
    for (float size : {8.0f, 12.0f}) {
        auto q = layout(0, 20, size, " A");
        // Only the A has a quad; the space just moves the pen.
        ASSERT_EQ(q.size(), 4u);
        EXPECT_FLOAT_EQ(q[0].x, 8) << "size " << size;
    }
}

TEST(TextLayoutTest, NewlineStartsTheNextLineBelowAndTwoPixelsLeft) {
    auto q = layout(0, 20, 8, "A\nB");
    ASSERT_EQ(q.size(), 12u); // the newline is an invisible glyph of its own
    const TextVertex* b = &q[8];
    EXPECT_FLOAT_EQ(b[1].y, 30); // bottom
    EXPECT_FLOAT_EQ(b[0].x, -2); // left edge
}

TEST(TextLayoutTest, WaveOfAmplitudeZeroIsPlainTextAndWholeSizesDoNotDrift) {
    auto plain = layout(5, 47, 8, "EIGHTIES MOOD with 2 synths");
    // With amplitude 0 the phase must have no effect, so any value other than 0 will do here.
    auto flat = layout(5, 47, 8, "EIGHTIES MOOD with 2 synths", Wave{1.3f, 0});
    ASSERT_EQ(plain.size(), flat.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_FLOAT_EQ(plain[i].x, flat[i].x);
        EXPECT_FLOAT_EQ(plain[i].y, flat[i].y);
        EXPECT_FLOAT_EQ(plain[i].s, flat[i].s);
        EXPECT_FLOAT_EQ(plain[i].t, flat[i].t);
    }
    // Vertex 1 of each quad is its bottom left, hence the start at 1 and the stride of 4.
    for (std::size_t i = 1; i < plain.size(); i += 4) EXPECT_FLOAT_EQ(plain[i].y, 47); // every bottom-left
}

TEST(TextLayoutTest, WavyCornersFollowCosineOnTopAndSineBelow) {
    float phase = 0.7f, a = 2;
    auto q = layout(300, 72, 12, "H", Wave{phase, a});
    ASSERT_EQ(q.size(), 4u);
    // The wave depends on each corner's own x: the left corners use 300 / 8 = 37.5 and the right
    // ones 312 / 8 = 39, both plus the phase. Only y is displaced.
    EXPECT_FLOAT_EQ(q[0].y, 60 + a * std::cos(300 / 8.0f + phase));
    EXPECT_FLOAT_EQ(q[1].y, 72 + a * std::sin(300 / 8.0f + phase));
    EXPECT_FLOAT_EQ(q[2].y, 72 + a * std::sin(312 / 8.0f + phase));
    EXPECT_FLOAT_EQ(q[3].y, 60 + a * std::cos(312 / 8.0f + phase));
    EXPECT_FLOAT_EQ(q[0].x, 300);
    EXPECT_FLOAT_EQ(q[2].x, 312);
}

// The cell a quad samples, as a code of the font image's layout.
char32_t cellOf(const TextVertex* q) {
    const int column = static_cast<int>(std::lround(q[0].s * tables::fontCellColumns));
    const int row = static_cast<int>(std::lround(q[0].t * tables::fontCellRows));
    return static_cast<char32_t>((row + 1) * tables::fontCellColumns + column);
}

char32_t movedCell(char32_t character) {
    for (const tables::CellPlace& place : tables::builtInMovedCells)
        if (place.character == character) return place.cell;
    return 0;
}

char32_t markCell(char32_t character) {
    for (const tables::CellPlace& place : tables::markCells)
        if (place.character == character) return place.cell;
    return 0;
}

// Each character of UTF-8 is one quad: from which cell, how wide, and how far above the line
// (a raised cell holds its letter two rows lower, below its accent).
TEST(TextLayoutTest, UtfEightCharactersTakeTheirCellsWidthsAndRaises) {
    struct Case {
        const char* text;
        FontKind font;
        char32_t cell;
        bool wide, raised;
    };
    const Case cases[] = {
        {"A", FontKind::builtIn, 'A', true, false},
        {"a", FontKind::builtIn, 'A', false, false},
        {"a", FontKind::sheet, 'a', false, false},
        {"[", FontKind::builtIn, '[', false, false},
        {"{", FontKind::builtIn, movedCell('{'), false, true},
        {"{", FontKind::sheet, '{', false, false},
        {"_", FontKind::builtIn, movedCell('_'), false, true},
        {"\xC3\x89", FontKind::builtIn, 0xC9, true, true},                    // É
        {"\xC3\xA9", FontKind::builtIn, 0xE9, false, true},                   // é
        {"\xC3\x9F", FontKind::builtIn, 0xDF, false, true},                   // ß
        {"\xC5\x81", FontKind::builtIn, 0x141, true, true},                   // Ł
        {"\xC5\x81", FontKind::sheet, 0x141, true, true},                     // Ł
        {"\xE2\x80\x9C", FontKind::builtIn, markCell(0x201C), true, true},    // “
        {"\xE2\x80\x94", FontKind::sheet, markCell(0x2014), true, true},      // —
        {"\xCE\xA9", FontKind::builtIn, tables::blankFontCell, false, false}, // Ω: none
        {"\xC2\x85", FontKind::sheet, tables::blankFontCell, false, false},   // a control code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<TextVertex> q;
        layoutText(q, 10, 20, 8, c.text, Wave{}, c.font);
        ASSERT_EQ(q.size(), 4u);
        EXPECT_EQ(cellOf(q.data()), c.cell);
        EXPECT_FLOAT_EQ(q[2].x - q[0].x, c.wide ? 8 : 7);
        const float raise = c.raised ? 8.0f * tables::raisedRows / tables::fontCellSize : 0;
        EXPECT_FLOAT_EQ(q[0].y, 12 - raise);
        EXPECT_FLOAT_EQ(q[1].y, 20 - raise);
        EXPECT_FLOAT_EQ(q[1].t - q[0].t, 1.0f / tables::fontCellRows);
    }
    // A raised glyph leaves the line where it was: the next one stands on it.
    EXPECT_FLOAT_EQ(layout(10, 20, 8,
                           "\xC3\x89"
                           "A")[5]
                        .y,
                    20);
}

TEST(TextLayoutTest, EmptyTextHasNoQuads) {
    EXPECT_TRUE(layout(0, 0, 8, "").empty());
}

} // namespace
