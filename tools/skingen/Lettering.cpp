/*
 * Turns text into polylines and measures how far a point lies from them. layoutLettering() looks
 * up each letter in the table from font(), then scales and places its strokes; strokeDistance()
 * takes that result, and a painter can compare the distance with a stroke thickness.
 */
#include "tools/skingen/Lettering.h"

#include <cmath>
#include <limits>
#include <map>

namespace skingen {
namespace {

constexpr float pi = 3.14159265f;

// An arc around (cx, cy) of radius r from angle a0 to a1 (degrees, counter-clockwise positive).
Stroke arc(float cx, float cy, float r, float a0, float a1) {
    Stroke s;
    // Steps stay under 8 degrees: a 250 degree arc gets 31 + 2 = 33 steps and so 34 points. If a1
    // is less than a0 the arc runs clockwise.
    int steps = static_cast<int>(std::fabs(a1 - a0) / 8) + 2;
    for (int i = 0; i <= steps; ++i) {
        float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) * pi / 180;
        s.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return s;
}

struct Glyph {
    float advance;
    std::vector<Stroke> strokes;
};

const std::map<char, Glyph>& font() {
    static const std::map<char, Glyph> glyphs{
        {'s', {0.95f, {arc(0.45f, 0.75f, 0.25f, 20, 270), arc(0.45f, 0.25f, 0.25f, 90, -160)}}},
        {'a', {1.05f, {arc(0.42f, 0.42f, 0.4f, 0, 360), Stroke{{0.82f, 0.0f}, {0.82f, 0.82f}}}}},
        {'b', {1.05f, {Stroke{{0.1f, 0.0f}, {0.1f, 1.7f}}, arc(0.5f, 0.42f, 0.4f, 0, 360)}}},
        {'l', {0.55f, {Stroke{{0.22f, 1.7f}, {0.22f, 0.15f}, {0.3f, 0.02f}, {0.42f, 0.0f}}}}},
        {'e', {1.0f, {arc(0.45f, 0.45f, 0.42f, 0, 320), Stroke{{0.04f, 0.45f}, {0.87f, 0.45f}}}}},
        {'w', {1.3f, {Stroke{{0.0f, 1.0f}, {0.3f, 0.0f}, {0.6f, 0.75f}, {0.9f, 0.0f}, {1.2f, 1.0f}}}}},
        {'y', {1.05f, {Stroke{{0.0f, 1.0f}, {0.48f, 0.05f}}, Stroke{{0.96f, 1.0f}, {0.3f, -0.7f}}}}},
        {'n',
         {1.0f,
          {Stroke{{0.1f, 0.0f}, {0.1f, 1.0f}}, arc(0.46f, 0.6f, 0.36f, 180, 0),
           Stroke{{0.82f, 0.6f}, {0.82f, 0.0f}}}}},
    };
    return glyphs;
}

} // namespace

std::vector<Stroke> layoutLettering(const std::string& text, Point origin, float unit) {
    std::vector<Stroke> out;
    float pen = 0;
    for (char c : text) {
        auto it = font().find(c);
        // A skipped character does not move the pen either, so a space leaves no gap.
        if (it == font().end()) continue;
        for (const Stroke& s : it->second.strokes) {
            Stroke placed;
            // Glyphs have y up and the image y down, hence the minus: with a baseline at 87 and a
            // unit of 38, a height of 1.7 lands at 22.4.
            for (Point p : s) placed.push_back({origin.x + (pen + p.x) * unit, origin.y - p.y * unit});
            out.push_back(placed);
        }
        pen += it->second.advance + 0.22f;
    }
    return out;
}

float strokeDistance(const std::vector<Stroke>& strokes, Point p) {
    // Without any segment, this largest float is what the caller gets.
    float best = std::numeric_limits<float>::max();
    for (const Stroke& s : strokes)
        for (std::size_t i = 0; i + 1 < s.size(); ++i)
            best = std::min(best, segmentDistance(p, s[i], s[i + 1]));
    return best;
}

} // namespace skingen
