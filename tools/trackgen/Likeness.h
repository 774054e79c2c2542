// How alike two finished pieces are: the shape of their loudness over the whole piece, and
// where in the bar their hits fall. The tests hold every pair of the six apart with them; the
// generator does not need them.
//
// The accent profile is the mean onset strength (positive spectral flux of the mono mix's
// magnitudes) at each sixteenth of the bar, folded over the piece at its tempo: a groove's
// fingerprint, in which the loud hits (kick, snare, bass) count the most. Pure
// functions; any thread.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace trackgen {

constexpr int stepsPerBar = 16;
using AccentProfile = std::array<double, stepsPerBar>;

// Mean onset strength at each sixteenth over the piece's first `untilSeconds`.
AccentProfile accentProfile(std::span<const float> stereo, int rate, double barSeconds, double untilSeconds);

// `values` resampled to `points` by the mean of each equal span.
std::vector<double> stretched(std::span<const double> values, int points);

// Pearson correlation of two series of the same length; 0 when either is flat.
double correlation(std::span<const double> a, std::span<const double> b);

} // namespace trackgen
