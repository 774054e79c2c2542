// The composer: turns a style into a score. It lays out the form, writes three themes, then goes
// bar by bar: pads and arpeggios on the chords, the lead's theme (with slides where a legato
// patch asks for them), a countermelody in the varied statements, the style's bass line and the
// drummer's bars; the piece closes with a ritardando onto a tonic chord that rings out.
// Deterministic from the style's seed; single-threaded.
#pragma once

#include "tools/trackgen/Score.h"
#include "tools/trackgen/Style.h"

namespace trackgen {

Score compose(const Style& style);

// Seconds per bar at the style's tempo (before the closing ritardando).
double barSeconds(const Style& style);

} // namespace trackgen
