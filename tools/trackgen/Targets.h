// The figures every finished piece must meet, read by the generator's normaliser, by its tests
// and by its benchmark: one table, so the three never disagree.
//
// Loudness follows EBU R128 (integrated, K-weighted and gated, in LUFS); -14 LUFS is what the
// common streaming players aim at, so the six sit evenly between other music. Vorbis coding at
// our quality raises true peaks by up to about 2.3 dB on bright drums, so the limiter aims 3
// decibels under the -1 dBTP ceiling that the decoded file must keep.
#pragma once

#include "tables/LoudnessTable.h"

namespace trackgen {

struct TrackTargets {
    double loudnessLufs = tables::loudnessLimits.defaultTargetLufs; // where the player levels to

    double loudnessToleranceLu = 1.0; // each track's distance from the target
    double loudnessSpreadLu = 1.5;    // loudest minus quietest of the six
    double truePeakCeilingDb = tables::loudnessLimits.truePeakCeilingDb; // dBTP of the decoded file
    double limiterCeilingDb = -4.0; // what the generator's limiter holds before encoding
    double minSeconds = 150.0, maxSeconds = 240.0;
    double maxDc = 0.001; // mean of each channel
    double minCorrelation = 0.5, maxCorrelation = 0.93;
    // Brightness: the share of the energy above highBandHz, and how far the octave above
    // topOctaveHz stays under the one below it (real mixes fall off with frequency).
    double highBandHz = 4000.0;
    double minHighBandShare = 0.015, maxHighBandShare = 0.06; // of all the energy
    double topOctaveHz = 8000.0;
    double minTopOctaveFallDb = 6.0;
    double subHz = 35.0, maxSubShare = 0.01; // the rumble under the lowest kick and bass
    // Sameness between pieces: the loudness of every envelopeSeconds, stretched to
    // envelopePoints, and the mean onset strength at each sixteenth of the bar.
    double envelopeSeconds = 1.0;
    int envelopePoints = 64;
    double maxEnvelopeCorrelation = 0.8;
    double maxAccentCorrelation = 0.6;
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
