// Drum voices: kick, snare, clap, closed and open hats, crash and tom, each shaped by a kit so
// that every piece has its own drum sound (an analogue drum box, a chip's noise channel, a
// crisp modern kit). Hits are rendered offline, mono, added into a buffer. Pure; any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace trackgen {

enum class Drum { Kick, Snare, Clap, ClosedHat, OpenHat, Crash, Tom };

struct Kit {
    bool chip = false; // stepped noise and square-wave bodies, like an 8-bit console
    float kickHz = 50.f, kickSweepHz = 120.f, kickDecay = 0.25f, kickClick = 0.3f;
    float snareHz = 190.f, snareTone = 0.4f, snareDecay = 0.12f, snareColourHz = 3000.f;
    float hatColourHz = 7000.f, hatClosedDecay = 0.035f, hatOpenDecay = 0.2f, metallic = 0.f;
    float crashDecay = 1.2f, tomHz = 110.f;
    float level = 0.5f;
};

struct Hit {
    double start = 0.0;
    float velocity = 1.f;
};

// `noise` is the kit's noise generator state, advanced by every hit.
void renderDrum(const Kit& kit, Drum drum, const Hit& hit, std::vector<float>& out, std::uint32_t& noise);

} // namespace trackgen
