// A plain RGB image for the skin generator, with the few drawing operations the skin needs:
// blending a colour into a pixel by coverage, and distances to line segments for strokes.
#pragma once

#include <cstdint>
#include <vector>

namespace skingen {

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t);

class Image {
  public:
    Image(int width, int height, Rgb fill);
    int width() const { return w; }
    int height() const { return h; }
    Rgb& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * w + x]; }
    const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    // Blends `colour` over the pixel with weight `coverage` (0..1).
    void blend(int x, int y, Rgb colour, float coverage);

  private:
    int w, h;
    std::vector<Rgb> pixels;
};

struct Point {
    float x, y;
};

// Distance from p to the segment a-b.
float segmentDistance(Point p, Point a, Point b);

// A cheap smooth noise in 0..1 for clouds: a few octaves of interpolated lattice values.
float cloudNoise(float x, float y, int octaves);

} // namespace skingen
