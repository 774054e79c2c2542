/*
 * Turns a volume into a cubic amplitude factor and scales 16-bit samples by it.
 */
#include "pcm/PcmGain.h"

#include <cmath>

namespace platform {

double amplitudeOf(double volume) {
    const double v = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    return v * v * v;
}

void applyGain(std::int16_t* samples, int count, double volume) {
    if (volume >= 1) return;
    const double amplitude = amplitudeOf(volume);
    // The factor never exceeds 1 here, so a rounded sample stays in the 16-bit range.
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(samples[i] * amplitude));
}

} // namespace platform
