#include "font/TextLayout.h"

#include <cmath>

namespace render {

namespace {

// Every character advances the pen by its quad width less 2, so neighbouring quads overlap by two
// pixels; at size 8 that leaves one unlit column between the 5-pixel glyphs of 8-pixel cells.
constexpr int overlap = 2;
constexpr int spaceAdvance = 8;
constexpr float cellS = 1.0f / 16, cellT = 1.0f / 8;

} // namespace

void layoutText(std::vector<TextVertex>& quads, int x, int y, float size, const char* text,
                const Wave& wave) {
    quads.clear();
    int penX = x, penY = y, gw = 0;
    auto waveAt = [&](int px, bool top) {
        float angle = static_cast<float>(px) / 8.0f + wave.phase;
        return wave.amplitude * (top ? std::cos(angle) : std::sin(angle));
    };
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        int ch = *p;
        if (ch == '\n') {
            penY = penY + gw + overlap;
            penX = x - gw;
        } else if (ch == ' ') {
            penX += spaceAdvance;
            continue;
        }
        if (ch > 'Z') {
            gw = static_cast<int>(size - 1);
            ch -= 32;
        } else {
            gw = static_cast<int>(size);
        }
        float s0 = static_cast<float>(ch % 16) / 16.0f;
        float t0 = static_cast<float>(ch / 16) / 8.0f - cellT;
        auto top = static_cast<int>(static_cast<float>(penY) - size);
        auto bottom = static_cast<int>(static_cast<float>(top) + size);
        auto fx = static_cast<float>(penX), fr = static_cast<float>(penX + gw);
        quads.push_back({s0, t0, fx, static_cast<float>(top) + waveAt(penX, true)});
        quads.push_back({s0, t0 + cellT, fx, static_cast<float>(bottom) + waveAt(penX, false)});
        quads.push_back({s0 + cellS, t0 + cellT, fr, static_cast<float>(bottom) + waveAt(penX + gw, false)});
        quads.push_back({s0 + cellS, t0, fr, static_cast<float>(bottom - gw) + waveAt(penX + gw, true)});
        penX += gw - overlap;
        penY = bottom;
    }
}

} // namespace render
