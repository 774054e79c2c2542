/*
 * Walks the text once, keeping a pen and the last glyph's width, and appends four vertices for
 * each character but the spaces. The caller's vector is cleared first, so it can be reused between
 * calls.
 */
#include "font/TextLayout.h"

#include "font/Utf8.h"
#include "tables/FontTable.h"

#include <cmath>
#include <string_view>

namespace render {

namespace {

// Every character advances the pen by its quad width less 2, so neighbouring quads overlap by two
// pixels; at size 8 that leaves one unlit column between the 5-pixel glyphs of 8-pixel cells.
constexpr int overlap = 2;
constexpr int spaceAdvance = 8;
constexpr char32_t noBreakSpace = 0xA0;
constexpr float cellS = 1.0f / tables::fontCellColumns, cellT = 1.0f / tables::fontCellRows;

} // namespace

void layoutText(std::vector<TextVertex>& quads, int x, int y, float size, const char* text, const Wave& wave,
                FontKind font) {
    quads.clear();
    int penX = x, penY = y, gw = 0;
    auto waveAt = [&](int px, bool top) {
        float angle = static_cast<float>(px) / 8.0f + wave.phase;
        return wave.amplitude * (top ? std::cos(angle) : std::sin(angle));
    };
    const std::string_view all(text);
    // nextCodePoint moves `at` forward, so the loop has no step of its own.
    for (std::size_t at = 0; at < all.size();) {
        const char32_t ch = nextCodePoint(all, at);
        if (ch == '\n') {
            // At size 8 after a full-width glyph the pen drops 10 and goes to x - 8; the newline's
            // own quad then advances it by 6.
            penY = penY + gw + overlap;
            penX = x - gw;
        } else if (ch == ' ' || ch == noBreakSpace) {
            // `gw` keeps the last glyph's width, which a following newline uses.
            penX += spaceAdvance;
            continue;
        }
        const GlyphCell glyph = glyphCell(ch, font);
        gw = static_cast<int>(glyph.wide ? size : size - 1);
        const int cell = static_cast<int>(glyph.cell);
        float s0 = static_cast<float>(cell % tables::fontCellColumns) * cellS;
        float t0 = static_cast<float>(cell / tables::fontCellColumns) * cellT - cellT;
        auto top = static_cast<int>(static_cast<float>(penY) - size);
        auto bottom = static_cast<int>(static_cast<float>(top) + size);
        // The raise, 2 pixels at size 8, moves the quad but not the pen, so the line stays level.
        const int raise =
            raisedCell(glyph.cell) ? static_cast<int>(size * tables::raisedRows / tables::fontCellSize) : 0;
        const auto qTop = static_cast<float>(top - raise), qBottom = static_cast<float>(bottom - raise);
        auto fx = static_cast<float>(penX), fr = static_cast<float>(penX + gw);
        quads.push_back({s0, t0, fx, qTop + waveAt(penX, true)});
        quads.push_back({s0, t0 + cellT, fx, qBottom + waveAt(penX, false)});
        quads.push_back({s0 + cellS, t0 + cellT, fr, qBottom + waveAt(penX + gw, false)});
        // Measured up from the bottom by the width, so a narrow glyph's right corner at size 8
        // lies one pixel below its left one.
        quads.push_back({s0 + cellS, t0, fr, qBottom - static_cast<float>(gw) + waveAt(penX + gw, true)});
        penX += gw - overlap;
        // Whole sizes leave the pen's height unchanged; at size 8.5 from 100, truncation gives top
        // 91 and bottom 99.
        penY = bottom;
    }
}

} // namespace render
