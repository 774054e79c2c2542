/*
 * Eases a gear towards its target angle, builds its solid as quads and quad strips, and sends them
 * to OpenGL. rotateBy sets target and step, turn moves the angle and rebuilds the vertices, and
 * send draws whatever turn last left, so a turn must precede the first send. Angles are in radians
 * and are worked into the vertices themselves, with no GL rotation here.
 */
#include "render/Gear.h"

#include <GL/gl.h>
#include <cmath>

namespace render {

namespace {

constexpr float fullTurn = 6.2831852f;

// Builds into the primitives already in `out`, keeping their vertex arrays' storage: a gear that
// turns is built again every frame, and its arrays keep their sizes.
class Builder {
  public:
    Builder(std::vector<GearPrimitive>& out) : out(out) {}
    // Primitives left from a longer build are cut off here, so `out` is complete only once the
    // builder is gone.
    ~Builder() { out.resize(used); }
    // Must come before any vertex, since vertices go to primitive `used - 1`.
    void begin(GearPrimitive::Mode mode) {
        if (used == out.size()) out.push_back({mode, {}});
        out[used].mode = mode;
        out[used++].vertices.clear();
    }
    // Holds for the vertices that follow, across begin too, until it is set again.
    void normal(float x, float y, float z) { n[0] = x, n[1] = y, n[2] = z; }
    // P(r, theta, z): the vertex at radius r and angle theta.
    void vertex(float r, float theta, float z) {
        out[used - 1].vertices.push_back({r * std::cos(theta), r * std::sin(theta), z, n[0], n[1], n[2]});
    }

  private:
    std::vector<GearPrimitive>& out;
    std::size_t used = 0;
    float n[3] = {0, 0, 1};
};

} // namespace

Gear::Gear(int teethCount) : teeth(teethCount) {}

void Gear::rotateBy(float delta) {
    // Measured from the present angle, so a new turn replaces what was left of the last one. From
    // angle 1, a delta of 0.5 gives target 1.5 and step 0.05, about ten easings.
    targetAngle = angle + delta;
    step = static_cast<float>(delta * 0.1); // the product in double, as the literal is
}

bool Gear::atRest() const {
    // The sign of the step decides which side of the target counts as arrived, so an overshoot by
    // rounding ends the turn and does not reverse it. A step of 0 is at rest.
    return !(angle < targetAngle && step > 0) && !(angle > targetAngle && step < 0);
}

void Gear::ease() {
    if (!atRest()) angle += step;
}

void Gear::buildGeometry(std::vector<GearPrimitive>& out, float innerRadius, float outerRadius, float width,
                         float toothDepth) const {
    Builder b(out);
    // The teeth stand half inside and half outside outerRadius: with radius 4 and depth 0.5 the
    // roots lie at 3.75 and the tips at 4.25.
    const float r0 = innerRadius, r1 = outerRadius - toothDepth / 2, r2 = outerRadius + toothDepth / 2;
    // A quarter of a tooth's pitch: the flank rises from 0 to da, the tip runs to 2 da, the flank
    // falls to 3 da, and the root fills the rest. With 20 teeth the pitch is 18 degrees and da
    // 4.5.
    const float da = fullTurn / static_cast<float>(teeth) / 4;
    const float front = width / 2, back = -width / 2;
    auto theta = [&](int i) { return static_cast<float>(i) * fullTurn / static_cast<float>(teeth) + angle; };

    b.normal(0, 0, 1);
    b.begin(GearPrimitive::QuadStrip); // front face
    // The extra round at i = teeth comes back to the first tooth and closes the ring.
    for (int i = 0; i <= teeth; ++i) {
        float t = theta(i);
        // The inner point comes twice, so the quad below the tooth shrinks to a triangle and the
        // next quad spans the gap to the following tooth.
        b.vertex(r0, t, front), b.vertex(r1, t, front), b.vertex(r0, t, front),
            b.vertex(r1, t + 3 * da, front);
    }
    b.begin(GearPrimitive::Quads); // front of the teeth
    for (int i = 0; i < teeth; ++i) {
        float t = theta(i);
        b.vertex(r1, t, front), b.vertex(r2, t + da, front), b.vertex(r2, t + 2 * da, front);
        b.vertex(r1, t + 3 * da, front);
    }
    b.normal(0, 0, -1);
    b.begin(GearPrimitive::QuadStrip); // back face
    for (int i = 0; i <= teeth; ++i) {
        float t = theta(i);
        // Outer before inner, the reverse of the front face, to turn the winding round for a
        // viewer behind the gear.
        b.vertex(r1, t, back), b.vertex(r0, t, back), b.vertex(r1, t + 3 * da, back), b.vertex(r0, t, back);
    }
    b.begin(GearPrimitive::Quads); // back of the teeth
    for (int i = 0; i < teeth; ++i) {
        float t = theta(i);
        b.vertex(r1, t + 3 * da, back), b.vertex(r2, t + 2 * da, back), b.vertex(r2, t + da, back);
        b.vertex(r1, t, back);
    }
    b.begin(GearPrimitive::QuadStrip); // outward faces
    for (int i = 0; i < teeth; ++i) {
        float t = theta(i);
        b.vertex(r1, t, front), b.vertex(r1, t, back);
        // The flank's direction (x, y) turned a quarter clockwise is (y, -x), which points
        // outwards because the outline runs counter-clockwise.
        float ux = r2 * std::cos(t + da) - r1 * std::cos(t), uy = r2 * std::sin(t + da) - r1 * std::sin(t);
        float length = std::sqrt(ux * ux + uy * uy);
        b.normal(uy / length, -ux / length, 0); // the rising flank's unit normal
        b.vertex(r2, t + da, front), b.vertex(r2, t + da, back);
        b.normal(std::cos(t), std::sin(t), 0); // the tip
        b.vertex(r2, t + 2 * da, front), b.vertex(r2, t + 2 * da, back);
        float vx = r1 * std::cos(t + 3 * da) - r2 * std::cos(t + 2 * da);
        float vy = r1 * std::sin(t + 3 * da) - r2 * std::sin(t + 2 * da);
        b.normal(vy, -vx, 0); // the falling flank's normal, as long as the flank
        b.vertex(r1, t + 3 * da, front), b.vertex(r1, t + 3 * da, back);
        b.normal(std::cos(t), std::sin(t), 0); // the root
    }
    // theta(0) and not theta(teeth), which rounding could make differ, so the strip ends on
    // exactly the points it began with.
    b.vertex(r1, theta(0), front), b.vertex(r1, theta(0), back);
    b.begin(GearPrimitive::QuadStrip); // the hole
    for (int i = 0; i <= teeth; ++i) {
        float t = theta(i);
        // The wall of the hole faces the axis, hence the negated normal.
        b.normal(-std::cos(t), -std::sin(t), 0);
        b.vertex(r0, t, back), b.vertex(r0, t, front);
    }
}

void Gear::draw(float innerRadius, float outerRadius, float width, float toothDepth) {
    turn(innerRadius, outerRadius, width, toothDepth);
    send();
}

void Gear::turn(float innerRadius, float outerRadius, float width, float toothDepth) {
    ease();
    buildGeometry(geometry, innerRadius, outerRadius, width, toothDepth);
}

void Gear::send() const {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (const GearPrimitive& p : geometry) {
        glVertexPointer(3, GL_FLOAT, sizeof(GearVertex), &p.vertices[0].x);
        glNormalPointer(GL_FLOAT, sizeof(GearVertex), &p.vertices[0].nx);
        glDrawArrays(p.mode == GearPrimitive::QuadStrip ? GL_QUAD_STRIP : GL_QUADS, 0,
                     static_cast<GLsizei>(p.vertices.size()));
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}

} // namespace render
