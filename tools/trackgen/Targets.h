// The figures every finished piece must meet, read by the generator's normaliser, by its tests
// and by its benchmark: one table, so the three never disagree.
//
// Loudness follows EBU R128 (integrated, K-weighted and gated, in LUFS); -14 LUFS is what the
// common streaming players aim at, so the six sit evenly between other music. Vorbis coding at
// our quality raises true peaks by up to about 2.3 dB on bright drums, so the limiter aims 3
// decibels under the -1 dBTP ceiling that the decoded file must keep.
#pragma once

namespace trackgen {

struct TrackTargets {
    double loudnessLufs = -14.0;
    double loudnessToleranceLu = 1.0; // each track's distance from the target
    double loudnessSpreadLu = 1.5;    // loudest minus quietest of the six
    double truePeakCeilingDb = -1.0;  // dBTP of the decoded file
    double limiterCeilingDb = -4.0;   // what the generator's limiter holds before encoding
    double minSeconds = 150.0, maxSeconds = 240.0;
    double maxDc = 0.001; // mean of each channel
    double minCorrelation = 0.5, maxCorrelation = 0.93;
    double highBandHz = 4000.0;
    double minHighBandShare = 0.05; // of all the energy
    int minPhraseTypes = 5;
    double maxPhraseShare = 0.4;      // of the piece's 4-bar phrases
    double endingSeconds = 4.0;       // the span where the ending is judged
    double endingStepSeconds = 0.1;   // level windows there
    double maxEndingDropDb = 10.0;    // per window
    double endingFloorDb = -30.0;     // below this, relative to the body, drops no longer count
    double maxVibratoJumpCents = 3.0; // between consecutive cycles of a held note
};

inline constexpr TrackTargets trackTargets{};

} // namespace trackgen
