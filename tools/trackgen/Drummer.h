// The drummer: writes one bar of hits per section from the style's groove, with fills at the
// end of a phrase, crashes where sections begin, a light intro groove and a snare roll that
// rises through a build. Deterministic.
#pragma once

#include "tools/trackgen/Form.h"
#include "tools/trackgen/Score.h"

#include <array>

namespace trackgen {

constexpr int drumCount = 7; // one part per Drum
using DrumParts = std::array<DrumPart, drumCount>;

DrumParts drumParts();
void writeDrumBar(Groove groove, const Section& section, int barInSection, const TempoMap& tempo,
                  DrumParts& parts);

} // namespace trackgen
