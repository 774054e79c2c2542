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
    float cymbalLevel = 1.f; // the hats and crash against the rest of the kit
};

// How the drums sit in the mix. The cymbals play this far under the rest of the kit, their noise
// shaped by a band-pass at the kit's colour (kept within the band's edges) and two low-passes
// from topHz that take 24 dB an octave more off above it; the snare's and clap's noise and the kick's
// click are rolled off too, and every hit rises over a short ramp instead of one sample.
struct DrumVoicing {
    float cymbalGain = 0.4f; // -8 dB
    double bandLowHz = 6000.0, bandHighHz = 7500.0, topHz = 8000.0;
    double snareTopHz = 7000.0, clickTopHz = 3000.0;
    double attackSeconds = 0.001;
};
inline constexpr DrumVoicing drumVoicing{};

struct Hit {
    double start = 0.0;
    float velocity = 1.f;
};

// Seconds a hit of `drum` sounds, until it is 40 dB down.
double drumSeconds(const Kit& kit, Drum drum);

// `noise` is the kit's noise generator state, advanced by every hit.
void renderDrum(const Kit& kit, Drum drum, const Hit& hit, std::vector<float>& out, std::uint32_t& noise);

} // namespace trackgen
