// The composer: turns a style into a score. It lays out the piece's form, writes three themes,
// then goes bar by bar: pads (held, or stabbed on the off-beats) and arpeggios on the chords, the
// lead's theme (with slides where a legato patch asks for them), a countermelody where the form
// asks, the style's bass line and the drummer's bars; the piece closes on a tonic chord as its
// form's ending says: slowing into it and ringing, ringing at tempo, or stopping dead on it.
// Deterministic from the style's seed; single-threaded.
#pragma once

#include "tools/trackgen/Score.h"
#include "tools/trackgen/Style.h"

namespace trackgen {

Score compose(const Style& style);

// Seconds per bar at the style's tempo (before the closing ritardando).
double barSeconds(const Style& style);

} // namespace trackgen
