/*
 * Synthesises single drum hits and mixes them into a sample buffer. shapeOf gives a hit its length
 * and decay from the kit, and both drumSeconds and renderDrum use it, so the announced length
 * matches the rendered one. renderDrum then runs one loop over the samples: noise and oscillators
 * feed the drum's own branch, and a common stage applies level, velocity and edge ramps. Filters
 * and phases start afresh with the hit, while the noise state belongs to the caller and carries on
 * from hit to hit.
 */
#include "tools/trackgen/Drums.h"

#include "tools/trackgen/Filter.h"
#include "tools/trackgen/Voice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace trackgen {
namespace {

// The square-wave cluster of the classic analogue drum boxes' cymbals (Hz).
constexpr std::array<double, 6> metalHz{205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
// A chip noise channel holds each value this many samples (about 11 kHz).
constexpr int chipNoiseHold = 4;

struct Shape {
    double seconds, decay; // length and amplitude time constant
};

// Hits are rendered for this many time constants (40 dB down), then ramped to silence.
constexpr double hitTimeConstants = 4.6;

// A sine from a phase in cycles, by a parabola refined once: within 0.1 %, a fraction of the
// cost of std::sin, exact at the zero crossings.
double fastSine(double phase) {
    double x = phase - std::floor(phase + 0.5); // -0.5 .. 0.5
    // The parabola meets the sine at its zeros and peaks: phase 0.25 gives 2 - 1 = 1. The next
    // line corrects the values between: phase 0.125 gives 0.75, then about 0.708, against a true
    // 0.707.
    double y = 8.0 * x - 16.0 * x * std::fabs(x);
    return 0.225 * (y * std::fabs(y) - y) + y;
}

Shape shapeOf(const Kit& k, Drum d) {
    switch (d) {
    case Drum::Kick:
        return {k.kickDecay * hitTimeConstants, k.kickDecay};
    case Drum::Snare:
        return {k.snareDecay * hitTimeConstants, k.snareDecay};
    case Drum::Clap:
        // The decay applies from the end of the 30 ms of bursts, which leaves 0.27 s, or 4.5 time
        // constants, for the tail.
        return {0.3, 0.06};
    case Drum::ClosedHat:
        return {k.hatClosedDecay * hitTimeConstants, k.hatClosedDecay};
    case Drum::OpenHat:
        return {k.hatOpenDecay * hitTimeConstants, k.hatOpenDecay};
    case Drum::Crash:
        return {k.crashDecay * hitTimeConstants, k.crashDecay};
    case Drum::Tom:
        return {0.6, 0.12};
    }
    return {0.1, 0.02};
}

} // namespace

double drumSeconds(const Kit& kit, Drum drum) {
    return shapeOf(kit, drum).seconds;
}

void renderDrum(const Kit& k, Drum d, const Hit& hit, std::vector<float>& out, std::uint32_t& noiseState) {
    Shape shape = shapeOf(k, d);
    long first = std::lround(hit.start * sampleRate);
    // Cut to what is left of the buffer; the closing ramp counts back from this figure, so a cut
    // hit fades out too. A hit starting past the end gives a negative count and renders nothing.
    // The start itself must not be negative.
    long frames = std::min(std::lround(shape.seconds * sampleRate), static_cast<long>(out.size()) - first);
    StateVariableFilter colour, top, steeper;
    bool cymbal = d == Drum::ClosedHat || d == Drum::OpenHat || d == Drum::Crash;
    double colourHz = cymbal ? std::clamp(k.hatColourHz * (d == Drum::Crash ? 0.8 : 1.0),
                                          drumVoicing.bandLowHz, drumVoicing.bandHighHz)
                             : k.snareColourHz;
    colour.tune(colourHz, cymbal ? 0.3 : 0.2, sampleRate);
    double topHz = cymbal            ? drumVoicing.topHz
                   : d == Drum::Kick ? drumVoicing.clickTopHz
                                     : drumVoicing.snareTopHz;
    top.tune(topHz, 0.3, sampleRate);
    steeper.tune(topHz, 0.3, sampleRate);
    const double attack = drumVoicing.attackSeconds * sampleRate;
    double phase = 0.0, held = 0.0;
    std::array<double, metalHz.size()> metal{}, metalStep{};
    for (size_t m = 0; m < metalHz.size(); ++m)
        metalStep[m] = metalHz[m] * (d == Drum::Crash ? 1.7 : 1.0) / sampleRate;
    // Exponential decays advance by one multiplication per sample.
    const double envStep = std::exp(-1.0 / (shape.decay * sampleRate)),
                 sweepStep = std::exp(-35.0 / sampleRate), clickStep = std::exp(-400.0 / sampleRate),
                 ringStep = std::exp(-25.0 / sampleRate), tomStep = std::exp(-20.0 / sampleRate);
    // Set one step back because the loop multiplies before use, so the first sample sees 1.
    double env = 1.0 / envStep, sweep = 1.0 / sweepStep, click = 1.0 / clickStep, ring = 1.0 / ringStep,
           tomSweep = 1.0 / tomStep;
    const double fade = 0.005 * sampleRate; // the last samples ramp to exact silence
    for (long i = 0; i < frames; ++i) {
        if (!k.chip || i % chipNoiseHold == 0) {
            noiseState = noiseState * 1664525u + 1013904223u;
            // The upper 24 bits map to -1 up to just under 1. In a chip kit the value holds
            // between draws, which makes the noise coarser.
            held = static_cast<double>(noiseState >> 8) / 8388608.0 - 1.0;
        }
        env *= envStep, sweep *= sweepStep, click *= clickStep, ring *= ringStep, tomSweep *= tomStep;
        double s = 0.0;
        switch (d) {
        case Drum::Kick: {
            // Adding up frequency over sample rate keeps the wave continuous while the pitch
            // falls; computing the phase from time and the current pitch would bend it wrongly.
            phase += (k.kickHz + k.kickSweepHz * sweep) / sampleRate;
            double body = k.chip ? (phase - std::floor(phase) < 0.5 ? 0.8 : -0.8) : fastSine(phase);
            s = body * env + k.kickClick * top.run(held, FilterMode::LowPass) * click;
            break;
        }
        case Drum::Snare:
        case Drum::Tom: {
            // A tom starts at one and a half times its pitch and settles with a 50 ms time
            // constant.
            double hz = d == Drum::Tom ? k.tomHz * (1.0 + 0.5 * tomSweep) : k.snareHz;
            phase += hz / sampleRate;
            double tone = fastSine(phase);
            s = d == Drum::Tom
                    ? 1.6 * tone * env
                    : k.snareTone * tone * ring +
                          top.run(colour.run(held, FilterMode::HighPass), FilterMode::LowPass) * env;
            break;
        }
        case Drum::Clap: {
            // Three quick bursts before the tail, like hands that do not meet at once.
            double t = static_cast<double>(i) / sampleRate;
            // The remainder restarts the decay at 0, 10 and 20 ms, with each burst falling to
            // exp(-3), about 0.05. The tail then starts from full strength at 30 ms.
            double burst =
                t < 0.03 ? std::exp(-std::fmod(t, 0.01) * 300.0) : std::exp(-(t - 0.03) / shape.decay);
            s = top.run(colour.run(held, FilterMode::BandPass), FilterMode::LowPass) * burst * 1.5;
            break;
        }
        case Drum::ClosedHat:
        case Drum::OpenHat:
        case Drum::Crash: {
            double source = held;
            if (k.metallic > 0.f) {
                double square = 0.0;
                for (size_t m = 0; m < metalHz.size(); ++m) {
                    metal[m] += metalStep[m];
                    if (metal[m] >= 1.0) metal[m] -= 1.0;
                    square += metal[m] < 0.5 ? 1.0 : -1.0;
                }
                // Six squares add up to between -6 and 6, so dividing by 3 keeps the cluster
                // within -2 to 2 before it is blended with the noise.
                source = (1.0 - k.metallic) * held + k.metallic * square / 3.0;
            }
            double band = top.run(colour.run(source, FilterMode::BandPass), FilterMode::LowPass);
            // A second low-pass at the same cutoff as top, for a steeper fall above it.
            s = steeper.run(band, FilterMode::LowPass) * env * drumVoicing.cymbalGain * k.cymbalLevel *
                (d == Drum::Crash ? 0.6 : 1.0);
            break;
        }
        }
        double tail = frames - i < fade ? static_cast<double>(frames - i) / fade : 1.0;
        // Ramps the start to avoid a click: with an attack of 48 samples the gain goes from 1/48
        // to 1 at sample 47.
        if (i < attack) tail *= (static_cast<double>(i) + 1.0) / attack;
        // Adds to the buffer, so overlapping hits and other drums already there are kept.
        out[static_cast<size_t>(first + i)] += static_cast<float>(s * k.level * hit.velocity * tail);
    }
}

} // namespace trackgen
