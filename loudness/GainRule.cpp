/*
 * Works out a playback gain in decibels from measured figures and turns decibels into a sample
 * factor.
 */
#include "loudness/GainRule.h"

#include "tables/LoudnessTable.h"

#include <algorithm>
#include <cmath>

namespace loudness {

double gainDb(const Figures& figures, double targetLufs) {
    if (!std::isfinite(figures.integratedLufs)) return 0.0;
    double gain = targetLufs - figures.integratedLufs;
    if (std::fabs(gain) < tables::loudnessLimits.atTargetWithinLu) gain = 0.0;
    // The ceiling comes last, so even a gain just set to 0 turns negative when the peak lies above
    // it.
    if (std::isfinite(figures.truePeakDb))
        gain = std::min(gain, tables::loudnessLimits.truePeakCeilingDb - figures.truePeakDb);
    return gain;
}

float gainFactor(double db) {
    // 6 dB gives about 1.995; 0 dB gives exactly 1.
    return db == 0.0 ? 1.0f : static_cast<float>(std::pow(10.0, db / 20.0));
}

} // namespace loudness
