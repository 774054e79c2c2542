// The stream volume applied to 16-bit PCM where no sound server does it for us (SDL audio).
//
// A volume runs from 0 (silent) to 1 (full, samples untouched) on the scale desktop mixers show,
// and sounds the same as on PulseAudio, which maps its volume to an amplitude by the cube
// (pa_sw_volume_to_linear): a volume of 0.5 scales the samples by 0.125.
// Pure functions: safe on any thread, no state.
#pragma once

#include <cstdint>

namespace platform {

// The factor a volume scales the samples by.
double amplitudeOf(double volume);
// Scales `count` samples by amplitudeOf(volume), rounding to the nearest value.
void applyGain(std::int16_t* samples, int count, double volume);

} // namespace platform
