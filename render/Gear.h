// A gear: a toothed wheel drawn as lit, textured solid geometry around the z axis.
//
// Each gear eases towards a target angle by a tenth of the last turn it was given, once per draw,
// and stops on the first draw that reaches or passes the target. Its geometry (front and back
// faces, tooth faces, the outward faces with their normals, the hole) is built for the current
// angle by `buildGeometry`, which tests can inspect, and drawn by `draw` from those arrays, one
// draw a primitive, with texture coordinates generated from object x and y. Every face is wound
// counter-clockwise as seen from the side it faces, so back-face culling removes exactly the far
// sides.
// Arrays, not glBegin/glEnd: the driver collects immediate-mode vertices in one buffer for all
// draws and splits a draw where that buffer runs full, and Mesa's software rasteriser does not
// always give the same pixels for a split draw, so a picture would depend on everything drawn
// since the program started. Drawn from its own arrays, a draw looks the same whatever came
// before it (the text does the same, see GlRenderer.h).
// Thread rule: user-interface thread only.
#pragma once

#include <vector>

namespace render {

struct GearVertex {
    float x, y, z;
    float nx, ny, nz; // the normal current when the vertex is sent
};

struct GearPrimitive {
    enum Mode { QuadStrip, Quads } mode;
    std::vector<GearVertex> vertices;
};

class Gear {
  public:
    explicit Gear(int teeth);

    void rotateBy(float delta);
    // One easing step and the geometry built for the new angle, then sent.
    void draw(float innerRadius, float outerRadius, float width, float toothDepth);
    // The two halves of draw: the step and the building, and the sending, which may be repeated
    // (under another scissor, for instance) without turning the gear again.
    void turn(float innerRadius, float outerRadius, float width, float toothDepth);
    void send() const;

    // One easing step, as draw takes it.
    void ease();
    // Whether easing would leave the angle as it is.
    bool atRest() const;
    void buildGeometry(std::vector<GearPrimitive>& out, float innerRadius, float outerRadius, float width,
                       float toothDepth) const;

    int teeth;
    float angle = 0;
    float targetAngle = 0;
    float step = 0;

  private:
    std::vector<GearPrimitive> geometry;
};

} // namespace render
