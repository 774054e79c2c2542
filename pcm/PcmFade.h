// Gain ramps that start and stop 16-bit PCM softly, so that a pause, a stop or a track switch
// never cuts a waveform with a click.
//
// A ramp lasts `fadeTiming.milliseconds` (5 ms: long enough that the cut of a full-scale wave
// becomes a slope well inside the signal's own sample-to-sample steps, short enough to be heard
// as immediate). The gain moves linearly in `frames` equal steps; a fade-out ends at gain 0 on
// its last frame, a fade-in reaches gain 1 on its last frame. Samples outside a ramp are never
// touched, so the stream stays bit-exact apart from the fades.
// Pure functions: safe on any thread, no state.
#pragma once

#include <cstdint>

namespace platform {

struct FadeTiming {
    int milliseconds;
};
inline constexpr FadeTiming fadeTiming{5};

// Frames of one ramp at `sampleRate` (at least 1).
int fadeFrames(std::uint32_t sampleRate);

enum class FadeDirection { Out, In };

// Scales `frames` interleaved frames of `channels` samples that sit at frames `position` to
// `position + frames - 1` of a ramp of `rampFrames` frames.
void applyFade(std::int16_t* samples, int frames, int channels, int position, int rampFrames,
               FadeDirection direction);

} // namespace platform
