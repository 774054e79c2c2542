// The level a track plays at: the gain that brings its integrated loudness to the disk's target,
// held back so that its true peak stays at or under the ceiling (tables::loudnessLimits): a track
// that cannot reach the target without passing the ceiling is left quieter, never pushed into the
// player's limiter. A silent track, and one already within atTargetWithinLu of the target, plays
// as it is. In album mode the disk's own figures (its tracks gated together, its loudest true
// peak) give one gain for every track.
// Pure functions; any thread.
#pragma once

namespace loudness {

// A measured file, or a disk as one programme.
struct Figures {
    double integratedLufs; // -infinity for silence
    double truePeakDb;     // -infinity for silence
};

// The gain in dB for `figures` to play at `targetLufs`.
double gainDb(const Figures& figures, double targetLufs);
// The factor on the samples for a gain in dB.
float gainFactor(double db);

} // namespace loudness
