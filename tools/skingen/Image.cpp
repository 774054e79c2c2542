/*
 * Provides the colour mixing, pixel blending, segment distance and noise that the skin painters
 * build on. Noise is layered: lattice() gives a repeatable value per grid point, smoothNoise()
 * interpolates between four of them, and cloudNoise() sums several scales.
 */
#include "tools/skingen/Image.h"

#include <algorithm>
#include <cmath>

namespace skingen {

Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Image::Image(int width, int height, Rgb fill)
    : w(width), h(height), pixels(static_cast<std::size_t>(width) * height, fill) {}

void Image::blend(int x, int y, Rgb colour, float coverage) {
    if (!inside(x, y) || coverage <= 0) return;
    at(x, y) = mix(at(x, y), colour, std::min(coverage, 1.0f));
}

float segmentDistance(Point p, Point a, Point b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float lengthSquared = dx * dx + dy * dy;
    // Projects p onto the line; clamping then keeps the nearest point on the segment. For a = (0,
    // 0), b = (10, 0), p = (13, 4), t drops from 1.3 to 1 and the distance is 5. A zero-length
    // segment measures to a.
    float t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    float cx = a.x + t * dx - p.x, cy = a.y + t * dy - p.y;
    return std::sqrt(cx * cx + cy * cy);
}

namespace {

float lattice(int x, int y) {
    auto n = static_cast<std::uint32_t>(x * 374761393 + y * 668265263);
    n = (n ^ (n >> 13)) * 1274126177u;
    return static_cast<float>((n ^ (n >> 16)) & 0xffff) / 65535.0f;
}

float smoothNoise(float x, float y) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * fx;
    float bottom = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

} // namespace

float cloudNoise(float x, float y, int octaves) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * smoothNoise(x, y);
        total += amplitude;
        x *= 2.03f, y *= 2.03f;
        amplitude *= 0.5f;
    }
    // Dividing by the summed weights, 0.875 for three octaves, keeps the result in 0..1.
    return sum / total;
}

} // namespace skingen
