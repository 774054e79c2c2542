// Measurements of a finished stereo piece beyond loudness: DC, stereo width, brightness, how
// many kinds of 4-bar phrase it is made of, and how it ends. The tests check the built tracks
// with them against trackTargets; the generator does not need them.
//
// Phrase types come from bar-by-bar features: a chroma vector (energy per pitch class) and the
// level in four frequency bands, compared phrase by phrase; two phrases are of one type when
// their harmony and their instrumentation agree. Pure functions; any thread.
#pragma once

#include <span>
#include <vector>

namespace trackgen {

double channelMean(std::span<const float> stereo, int channel);
// Pearson correlation of left and right.
double stereoCorrelation(std::span<const float> stereo);
// Share of the energy (both channels) in each band from one edge to the next; the last edge may
// lie past the top of the spectrum.
std::vector<double> bandShares(std::span<const float> stereo, int rate, std::span<const double> edgesHz);

struct PhraseStructure {
    int phrases = 0;           // whole 4-bar phrases in the piece
    int types = 0;             // distinct kinds among them
    double largestShare = 0.0; // of phrases, taken by the most common kind
};

PhraseStructure phraseStructure(std::span<const float> stereo, int rate, double barSeconds);

// The largest fall in level from one ending window to the next over the piece's last seconds,
// counted only while the earlier window is within the floor of the body's level (all from
// trackTargets); in dB, 0 when the level never falls.
double worstEndingDropDb(std::span<const float> stereo, int rate);

} // namespace trackgen
