/*
 * Checks how a gear eases toward a requested turn and what geometry it builds. The easing tests
 * call rotateBy() and then ease() once per draw, reading the angle in between. The geometry tests
 * call buildGeometry() and examine its six primitives by index, so they depend on the order front,
 * front teeth, back, back teeth, outward, hole. For the winding test, polygons() splits a
 * primitive into four-cornered faces and newell() gives the side each one faces.
 */
#include "render/Gear.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace render;

namespace {

struct Vec {
    float x, y, z;
};
Vec cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec at(const GearVertex& v) {
    return {v.x, v.y, v.z};
}

// The polygons a primitive draws, each in its drawing order.
std::vector<std::vector<Vec>> polygons(const GearPrimitive& p) {
    std::vector<std::vector<Vec>> out;
    const auto& v = p.vertices;
    // Quads use up four vertices each, while a strip shares a pair between neighbours and so
    // advances by two. A strip stores its pairs side by side, so walking round the face means
    // taking them as 0, 1, 3, 2; in stored order the outline would cross itself.
    if (p.mode == GearPrimitive::Quads)
        for (std::size_t i = 0; i + 3 < v.size(); i += 4)
            out.push_back({at(v[i]), at(v[i + 1]), at(v[i + 2]), at(v[i + 3])});
    else
        for (std::size_t i = 0; i + 3 < v.size(); i += 2)
            out.push_back({at(v[i]), at(v[i + 1]), at(v[i + 3]), at(v[i + 2])});
    return out;
}

// Newell's normal: its direction is the side from which the polygon runs counter-clockwise.
Vec newell(const std::vector<Vec>& poly) {
    Vec n{0, 0, 0};
    // Adds the cross products of successive corners, wrapping from the last to the first. The unit
    // square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2 along z: twice its area, positive
    // because it runs counter-clockwise seen from +z.
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Vec c = cross(poly[i], poly[(i + 1) % poly.size()]);
        n = {n.x + c.x, n.y + c.y, n.z + c.z};
    }
    return n;
}

TEST(GearTest, EasingCases) {
    struct Case {
        const char* name;
        float turn;
        int draws;
        float expected;
    };
    // A turn is spread over steps of a tenth of it, so twenty draws are more than any row needs
    // and also show that the gear stops by itself.
    for (Case c :
         {Case{"half a radian in ten draws", 0.5f, 20, 0.5f}, Case{"0.2 overshoots to 0.22", 0.2f, 20, 0.22f},
          Case{"backwards", -0.2f, 20, -0.22f}, Case{"no turn", 0.0f, 5, 0.0f}}) {
        Gear gear(14);
        gear.rotateBy(c.turn);
        for (int i = 0; i < c.draws; ++i) gear.ease();
        EXPECT_NEAR(gear.angle, c.expected, 1e-5f) << c.name;
    }
    Gear gear(14);
    gear.rotateBy(0.5f);
    for (int i = 0; i < 10; ++i) gear.ease();
    EXPECT_GE(gear.angle, 0.5f); // ten draws reach the target, within single-precision rounding
    EXPECT_NEAR(gear.angle, 0.5f, 1e-6f);
    Gear neverTurned(5);
    for (int i = 0; i < 10; ++i) neverTurned.ease();
    EXPECT_EQ(neverTurned.angle, 0);
}

TEST(GearTest, TenthStepOfPointTwoFallsShortAndTakesAnEleventh) {
    Gear gear(14);
    gear.rotateBy(0.2f);
    EXPECT_FLOAT_EQ(gear.step, 0.02f);
    for (int i = 0; i < 10; ++i) gear.ease();
    // Ten additions of the rounded 0.02 end just under 0.2, so the target is not yet reached and
    // one more whole step follows, to 0.22. The draw after that changes nothing.
    EXPECT_LT(gear.angle, 0.2f);
    gear.ease();
    EXPECT_NEAR(gear.angle, 0.22f, 1e-6f);
    gear.ease();
    EXPECT_NEAR(gear.angle, 0.22f, 1e-6f);
}

TEST(GearTest, TurningBeforeEveryDrawSpinsAtConstantSpeed) {
    Gear gear(5);
    for (int i = 1; i <= 50; ++i) {
        // Each new turn of 0.5 yields one step of 0.05, so fifty rounds end near 2.5; repeated
        // turns do not pile up into larger steps.
        gear.rotateBy(0.5f);
        gear.ease();
        EXPECT_NEAR(gear.angle, 0.05f * static_cast<float>(i), 1e-4f);
    }
}

TEST(GearTest, PrimitivesHaveTheirVertexCounts) {
    Gear gear(14);
    std::vector<GearPrimitive> g;
    gear.buildGeometry(g, 0.1f, 0.5f, 1.0f, 0.1f);
    ASSERT_EQ(g.size(), 6u);
    std::vector<std::size_t> counts;
    for (const auto& p : g) counts.push_back(p.vertices.size());
    // front and back strips: 4 per tooth plus a closing group; tooth faces: 4 per tooth;
    // outward strip: 8 per tooth plus the closing pair; the hole: a pair per tooth plus one.
    EXPECT_EQ(counts, (std::vector<std::size_t>{60, 56, 60, 56, 114, 30}));
}

TEST(GearTest, EveryFaceIsWoundCounterClockwiseFromTheSideItFaces) {
    for (int teeth : {14, 5}) {
        Gear gear(teeth);
        gear.rotateBy(0.3f);
        gear.ease();
        std::vector<GearPrimitive> g;
        gear.buildGeometry(g, 0.2f, 0.5f, 0.7f, 0.2f);
        const char* names[] = {"front", "front teeth", "back", "back teeth", "outward", "hole"};
        for (std::size_t k = 0; k < g.size(); ++k) {
            for (const auto& poly : polygons(g[k])) {
                Vec n = newell(poly);
                // Without area the normal is nearly zero and its direction means nothing, so the
                // sign test below would be arbitrary.
                if (dot(n, n) < 1e-10f) continue; // a degenerate piece (the repeated inner vertex)
                Vec centre{0, 0, 0};
                for (Vec v : poly) centre = {centre.x + v.x / 4, centre.y + v.y / 4, centre.z + v.z / 4};
                // The flat faces look along the axis. The rim looks away from the axis and the
                // hole toward it, so their reference is the face's centre with z dropped. Only the
                // sign of the dot product counts, which lets sloping flanks pass without pointing
                // straight out.
                Vec facing = k < 2 ? Vec{0, 0, 1} : k < 4 ? Vec{0, 0, -1} : Vec{centre.x, centre.y, 0};
                if (k == 5) facing = {-centre.x, -centre.y, 0};
                EXPECT_GT(dot(n, facing), 0) << names[k] << " of a " << teeth << "-tooth gear";
            }
        }
    }
}

TEST(GearTest, FlatTeethAndFlankNormals) {
    Gear gear(14);
    std::vector<GearPrimitive> g;
    gear.buildGeometry(g, 0.1f, 0.5f, 1.0f, 0.0f);
    // With a last argument of 0 the teeth have no height, so their corners all lie on the 0.5
    // circle.
    for (const auto& v : g[1].vertices) EXPECT_NEAR(std::hypot(v.x, v.y), 0.5f, 1e-6f);

    gear.buildGeometry(g, 0.1f, 0.5f, 1.0f, 0.1f);
    // Vertices come in pairs that share a normal, eight per tooth: index 2 opens the second pair
    // and index 6 the fourth.
    const auto& outward = g[4].vertices;
    EXPECT_EQ(outward[0].nz, -1); // the first pair keeps the back face's normal
    auto length = [](const GearVertex& v) { return std::hypot(v.nx, v.ny); };
    EXPECT_NEAR(length(outward[2]), 1.0f, 1e-5f);          // rising flank: unit length
    EXPECT_GT(std::fabs(length(outward[6]) - 1.0f), 0.5f); // falling flank: as long as the flank
}

} // namespace

TEST(GearTest, BuildingAgainIntoTheSameArraysGivesWhatAFreshBuildGives) {
    auto same = [](const std::vector<GearPrimitive>& a, const std::vector<GearPrimitive>& b) {
        // Comparing sizes first keeps the indexing in range and makes vertices left over from a
        // larger gear count as a difference. The values are compared exactly, since both builds do
        // the same arithmetic on the same gear.
        if (a.size() != b.size()) return false;
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (a[k].mode != b[k].mode || a[k].vertices.size() != b[k].vertices.size()) return false;
            for (std::size_t i = 0; i < a[k].vertices.size(); ++i) {
                const GearVertex &u = a[k].vertices[i], &v = b[k].vertices[i];
                if (u.x != v.x || u.y != v.y || u.z != v.z || u.nx != v.nx || u.ny != v.ny || u.nz != v.nz)
                    return false;
            }
        }
        return true;
    };
    std::vector<GearPrimitive> reused;
    // More teeth, fewer, more again, and a turned gear: the arrays grow, shrink and are refilled.
    for (auto [teeth, turn] : {std::pair{14, 0.0f}, {5, 0.0f}, {20, 0.0f}, {20, 0.7f}}) {
        Gear gear(teeth);
        gear.rotateBy(turn);
        // One draw takes a tenth of the turn, 0.07 for 0.7. That last gear has as many vertices as
        // the one before it but in other places, so stale positions would show.
        gear.ease();
        std::vector<GearPrimitive> fresh;
        gear.buildGeometry(fresh, 0.2f, 0.5f, 0.7f, 0.2f);
        gear.buildGeometry(reused, 0.2f, 0.5f, 0.7f, 0.2f);
        EXPECT_TRUE(same(reused, fresh)) << teeth << " teeth, turned " << turn;
    }
}
