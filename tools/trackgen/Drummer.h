// The drummer: writes one bar of hits per section from the style's groove, played with a little
// give in every velocity, short fills every four bars and long ones every eight and where a
// section ends, crashes where a full section begins, a light groove (kick and hats) in the quiet
// sections and a snare roll that rises through a build. Deterministic.
#pragma once

#include "tools/trackgen/Form.h"
#include "tools/trackgen/Score.h"

#include <array>

namespace trackgen {

constexpr int drumCount = 7; // one part per Drum
using DrumParts = std::array<DrumPart, drumCount>;

// How much a hit's velocity wanders (a share, either way) and how loud the light groove plays.
struct Touch {
    float wander = 0.08f, light = 0.75f;
};
inline constexpr Touch touch{};

DrumParts drumParts();
void writeDrumBar(const Groove& groove, const Section& section, int barInSection, const TempoMap& tempo,
                  DrumParts& parts);

} // namespace trackgen
