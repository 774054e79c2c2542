#include "tools/skingen/Skin.h"

#include "tools/skingen/Lettering.h"

#include <algorithm>
#include <cmath>

namespace skingen {
namespace {

constexpr float pi = 3.14159265f;
constexpr Point discCentre{200, 202};
constexpr float discRadius = 194;

bool isKey(const Rgb& c) {
    return c.r == keyColour.r && c.g == keyColour.g && c.b == keyColour.b;
}

// Paints with anti-aliasing over the skin, but with a hard edge where it meets the key colour.
void cover(Image& image, int x, int y, Rgb colour, float coverage) {
    if (!image.inside(x, y)) return;
    if (isKey(image.at(x, y))) {
        if (coverage >= 0.5f) image.at(x, y) = colour;
        return;
    }
    image.blend(x, y, colour, coverage);
}

void paintDisc(Image& image) {
    const float lx = 0.86f, ly = -0.22f, lz = 0.46f; // light from the right, a little above
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            float dx = (static_cast<float>(x) + 0.5f - discCentre.x) / discRadius;
            float dy = (static_cast<float>(y) + 0.5f - discCentre.y) / discRadius;
            float d2 = dx * dx + dy * dy;
            if (d2 > 1) continue;
            float nz = std::sqrt(1 - d2);
            float lambert = std::max(0.0f, dx * lx + dy * ly + nz * lz);
            float cloud = cloudNoise(static_cast<float>(x) / 55, static_cast<float>(y) / 55, 5);
            float maria = cloudNoise(static_cast<float>(x) / 140 + 7, static_cast<float>(y) / 140 + 3, 3);
            Rgb base = mix(Rgb{10, 9, 26}, Rgb{62, 58, 98}, std::pow(cloud, 1.6f));
            base = mix(base, Rgb{22, 20, 44}, std::clamp((maria - 0.45f) * 3, 0.0f, 0.6f));
            Rgb lit = mix(base, Rgb{196, 198, 228}, std::pow(lambert, 4.0f) * (0.45f + 0.55f * cloud));
            // The crescent: a bright rim along the right edge, fading in over 16 pixels.
            float rim = std::clamp((std::sqrt(d2) * discRadius - (discRadius - 16)) / 16, 0.0f, 1.0f);
            float side = std::clamp(dx * 1.6f - 0.15f, 0.0f, 1.0f);
            image.at(x, y) = mix(lit, Rgb{236, 236, 252}, rim * side * side * 0.9f);
        }
}

Rgb silverAt(float y, float top, float bottom) {
    float t = std::clamp((y - top) / (bottom - top), 0.0f, 1.0f);
    // Bright at the top, a dark band just below the middle, bright again at the bottom.
    float shade = 0.6f + 0.4f * std::cos(t * 2 * pi * 0.9f);
    return mix(Rgb{120, 122, 142}, Rgb{246, 246, 255}, shade);
}

// The lettering's baseline sits high enough that the play star below its "a" stays clear of it.
struct LetteringPlace {
    float baseline = 87;
};
constexpr LetteringPlace lettering{};

void paintLettering(Image& image) {
    const float unit = 38, thickness = 3.6f, outline = 1.6f;
    auto strokes = layoutLettering("sablewyn", {14, lettering.baseline}, unit);
    for (int y = 10; y < 130; ++y)
        for (int x = 0; x < image.width(); ++x) {
            float d = strokeDistance(strokes, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            if (d > thickness + outline + 1) continue;
            cover(image, x, y, Rgb{30, 28, 52}, thickness + outline + 0.5f - d);
            cover(image, x, y,
                  silverAt(static_cast<float>(y), lettering.baseline - 1.7f * unit, lettering.baseline),
                  thickness + 0.5f - d);
        }
}

// A four-pointed sparkle: two thin diamonds crossed.
void paintSparkle(Image& image, Point c, float size) {
    for (int y = static_cast<int>(c.y - size) - 1; y <= static_cast<int>(c.y + size) + 1; ++y)
        for (int x = static_cast<int>(c.x - size) - 1; x <= static_cast<int>(c.x + size) + 1; ++x) {
            float dx = std::fabs(static_cast<float>(x) + 0.5f - c.x),
                  dy = std::fabs(static_cast<float>(y) + 0.5f - c.y);
            float a = dx / size + dy / (size * 0.18f), b = dx / (size * 0.18f) + dy / size;
            float inside = std::max(1 - a, 1 - b);
            if (inside > -0.05f)
                cover(image, x, y, Rgb{250, 250, 255}, std::clamp(inside * size * 0.6f + 0.5f, 0.0f, 1.0f));
        }
}

void paintCog(Image& image, Point c, float radius, int teeth) {
    for (int y = static_cast<int>(c.y - radius) - 3; y <= static_cast<int>(c.y + radius) + 3; ++y)
        for (int x = static_cast<int>(c.x - radius) - 3; x <= static_cast<int>(c.x + radius) + 3; ++x) {
            float dx = static_cast<float>(x) + 0.5f - c.x, dy = static_cast<float>(y) + 0.5f - c.y;
            float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
            float tooth = std::cos(a * static_cast<float>(teeth)) > 0.2f ? 3.5f : 0.0f;
            float outer = radius + tooth - r, hole = r - radius * 0.32f;
            float coverage = std::min(outer, hole) + 0.5f;
            if (coverage <= 0) continue;
            Rgb metal =
                mix(Rgb{140, 142, 165}, Rgb{240, 240, 250}, std::clamp(0.5f - dy / (2 * radius), 0.0f, 1.0f));
            cover(image, x, y, metal, coverage);
        }
}

// The distance from p to the outline of a five-pointed star, negative inside.
float starDistance(Point p, Point c, float outer, float inner) {
    Point v[10];
    for (int i = 0; i < 10; ++i) {
        float a = -pi / 2 + static_cast<float>(i) * pi / 5;
        float r = i % 2 == 0 ? outer : inner;
        v[i] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
    }
    float d = 1e9f;
    bool in = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        d = std::min(d, segmentDistance(p, v[i], v[j]));
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            in = !in;
    }
    return in ? -d : d;
}

enum class Symbol { Play, Next, Previous, Pause };

// The symbols are filled convex shapes, 14 pixels tall, about the star's centre: as large as
// the star's solid core allows, so each reads at a glance.
using Shape = std::vector<Point>; // corners, clockwise on screen

std::vector<Shape> symbolShapes(Symbol s) {
    switch (s) {
    case Symbol::Play:
        return {{{-4.5f, -7}, {7, 0}, {-4.5f, 7}}};
    case Symbol::Next:
        return {{{-8, -6}, {-0.5f, 0}, {-8, 6}}, {{0, -6}, {7.5f, 0}, {0, 6}}};
    case Symbol::Previous:
        return {{{8, 6}, {0.5f, 0}, {8, -6}}, {{0, 6}, {-7.5f, 0}, {0, -6}}};
    case Symbol::Pause:
        return {{{-6, -7}, {-1.5f, -7}, {-1.5f, 7}, {-6, 7}}, {{1.5f, -7}, {6, -7}, {6, 7}, {1.5f, 7}}};
    }
    return {};
}

// Signed distance from p to the nearest shape, negative inside (exact enough for anti-aliasing).
float shapeDistance(const std::vector<Shape>& shapes, Point p) {
    float best = 1e9f;
    for (const Shape& shape : shapes) {
        float d = -1e9f;
        for (size_t i = 0; i < shape.size(); ++i) {
            Point a = shape[i], b = shape[(i + 1) % shape.size()];
            float ex = b.x - a.x, ey = b.y - a.y, length = std::hypot(ex, ey);
            d = std::max(d, ((p.x - a.x) * ey - (p.y - a.y) * ex) / length);
        }
        best = std::min(best, d);
    }
    return best;
}

// The stars are fat (a large solid core for the symbol) and small enough that the top point of
// the play star keeps clear of the lettering above it.
struct ButtonStar {
    constexpr static float outer = 18.5f, inner = 11.5f;
};

void paintButtonStar(Image& image, Point c, Symbol symbol) {
    const float outer = ButtonStar::outer, inner = ButtonStar::inner;
    std::vector<Shape> shapes = symbolShapes(symbol);
    for (Shape& shape : shapes)
        for (Point& p : shape) p = {p.x + c.x, p.y + c.y};
    for (int y = static_cast<int>(c.y - outer) - 3; y <= static_cast<int>(c.y + outer) + 3; ++y)
        for (int x = static_cast<int>(c.x - outer) - 3; x <= static_cast<int>(c.x + outer) + 3; ++x) {
            Point p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float d = starDistance(p, c, outer, inner);
            if (d > 2.2f) continue;
            cover(image, x, y, Rgb{28, 26, 48}, 2.0f - d); // the dark rim
            // Facets: each point's left half catches the light, its right half is in shade.
            float a = std::atan2(p.y - c.y, p.x - c.x) + pi / 2;
            float sector = std::fmod(a / (pi / 5) + 20, 2.0f);
            // Never quite white: the brightest silver stays well away from the key colour.
            float light = sector < 1 ? 0.75f : 0.5f;
            light += 0.15f * std::clamp(1 - std::hypot(p.x - c.x, p.y - c.y) / outer, 0.0f, 1.0f);
            cover(image, x, y, mix(Rgb{96, 98, 122}, Rgb{250, 250, 255}, light), 0.5f - d);
            if (d >= 0) continue;
            // Engraved: a pale bevel below and right of the symbol, the symbol deep navy.
            float bevel = shapeDistance(shapes, {p.x - 1.2f, p.y - 1.2f});
            image.blend(x, y, Rgb{236, 236, 248}, std::clamp(0.5f - bevel, 0.0f, 0.9f));
            image.blend(x, y, Rgb{22, 18, 52}, std::clamp(0.5f - shapeDistance(shapes, p), 0.0f, 1.0f));
        }
}

void paintFrames(Image& image) {
    const Rgb light[3] = {{214, 214, 232}, {250, 250, 255}, {178, 178, 200}}; // outer to inner
    const Rgb dark{26, 24, 44};
    auto row = [&](int y, int x0, int x1, Rgb c) {
        for (int x = x0; x <= x1; ++x) image.at(x, y) = c;
    };
    auto column = [&](int x, int y0, int y1, Rgb c) {
        for (int y = y0; y <= y1; ++y) image.at(x, y) = c;
    };
    struct Frame {
        int top, bottom; // the interior's first and last rows
    };
    for (Frame f : {Frame{112, 243}, Frame{254, 297}, Frame{309, 352}}) {
        for (int i = 0; i < 3; ++i) {
            row(f.top - 3 + i, 123, 284, light[i]);
            row(f.bottom + 3 - i, 123, 284, light[i]);
            column(123 + i, f.top - 3 + i, f.bottom + 3 - i, light[i]);
            column(284 - i, f.top - 3 + i, f.bottom + 3 - i, light[i]);
        }
        for (int y = f.top; y <= f.bottom; ++y) row(y, 126, 281, Rgb{0, 0, 0}); // the strip's place
    }
    for (int y = 247; y <= 250; ++y) row(y, 123, 284, dark);
    for (int y = 301; y <= 305; ++y) row(y, 123, 284, dark);
}

} // namespace

Image composeSkin() {
    Image image(400, 400, keyColour);
    paintDisc(image);
    paintLettering(image);
    paintSparkle(image, {40, 24}, 9);
    paintSparkle(image, {218, 34}, 7);
    paintSparkle(image, {330, 118}, 8);
    paintCog(image, {366, 40}, 13, 8);
    paintSparkle(image, {384, 76}, 6);
    paintButtonStar(image, {72, 112.5f}, Symbol::Play);
    paintButtonStar(image, {89, 170.5f}, Symbol::Next);
    paintButtonStar(image, {52.5f, 224.5f}, Symbol::Previous);
    paintButtonStar(image, {91, 277}, Symbol::Pause);
    paintFrames(image);
    return image;
}

} // namespace skingen
