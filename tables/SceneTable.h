// The scene's fixed numbers: the projection, the camera, the three gears and where they stand,
// the colours of the glow texture they wear, and the wave of the titles.
//
// One source for the scene set-up and drawing, the tests and the benchmarks.
#pragma once

namespace tables {

// Vertical field of view in degrees, near and far planes.
inline constexpr float fieldOfView = 15, nearPlane = 1, farPlane = 50;

struct Point3 {
    float x, y, z;
};
// At (-0.65, -6, -0.2) looking along +y, z up.
inline constexpr Point3 cameraEye{-0.65f, -6.0f, -0.2f};
inline constexpr Point3 cameraCentre{-0.65f, 0.0f, -0.2f};
inline constexpr Point3 cameraUp{0, 0, 1};

struct GearPlacement {
    int teeth;
    Point3 offset; // from the previous gear's place (the first stands at the origin)
    float innerRadius, outerRadius, width, toothDepth;
};
// The translations add up: the gears stand at (0, 0, 0), (-2, 3, 0) and (-0.5, -1, -0.8).
inline constexpr GearPlacement gearPlacements[3] = {
    {14, {0, 0, 0}, 0.1f, 0.5f, 1.0f, 0.1f},
    {14, {-2, 3, 0}, 0.2f, 0.4f, 0.5f, 0.2f},
    {5, {1.5f, -4, -0.8f}, 0.2f, 0.5f, 0.7f, 0.2f},
};
// Each gear stands tilted by this angle (degrees) about this axis; all are drawn at this alpha.
inline constexpr float gearTilt = 75;
inline constexpr Point3 gearTiltAxis{1, 0, -0.2f};
inline constexpr float gearAlpha = 0.9f;

struct Colour {
    float r, g, b, a;
};
// The glow texture, 128 x 128: a fill of 126 x 126 (each copy of the repeating pattern gets a
// black frame two pixels wide on two sides) and concentric rings around its middle.
inline constexpr int glowSize = 128;
inline constexpr int glowFillSize = 126;
inline constexpr Colour glowFill{0.345f, 0.38f, 0.564f, 0.8f};
inline constexpr Colour glowRings{0.545f, 0.58f, 0.764f, 0.8f};
inline constexpr int glowRingCount = 60;
inline constexpr float glowRingIntensity = 1.2f;

// The titles' wave runs through 17 phases, 0 to 16, each pi / 8 (to nine digits) on from the
// last: phase 16 gives the wave of phase 0, which is so shown on two frames in a row.
inline constexpr int textPhaseCount = 17;
inline constexpr float textPhaseStep = 0.392699075f;

// What the description strip says instead of a row's description while no track can be played.
inline constexpr const char* noTracksDescription = "NO TRACKS FOUND";

} // namespace tables
