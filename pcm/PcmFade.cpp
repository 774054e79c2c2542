/*
 * Computes the length of a fade and scales 16-bit frames along it in integer arithmetic.
 */
#include "pcm/PcmFade.h"

namespace platform {

int fadeFrames(std::uint32_t sampleRate) {
    // Rounded down: 44100 Hz gives 220500 / 1000 = 220 frames.
    int frames = static_cast<int>(sampleRate * static_cast<std::uint32_t>(fadeTiming.milliseconds) / 1000);
    return frames < 1 ? 1 : frames;
}

void applyFade(std::int16_t* samples, int frames, int channels, int position, int rampFrames,
               FadeDirection direction) {
    for (int f = 0; f < frames; ++f) {
        const int step = position + f;
        // With 220 ramp frames, a fade-out runs from 219/220 to 0 and a fade-in from 1/220 to
        // 220/220.
        const int gain = direction == FadeDirection::Out ? rampFrames - 1 - step : step + 1;
        for (int c = 0; c < channels; ++c) {
            std::int16_t& s = samples[f * channels + c];
            s = static_cast<std::int16_t>(s * gain / rampFrames);
        }
    }
}

} // namespace platform
