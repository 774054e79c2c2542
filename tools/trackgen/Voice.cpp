#include "tools/trackgen/Voice.h"

#include "tools/trackgen/Filter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace trackgen {
namespace {

constexpr double twoPi = 6.283185307179586;
constexpr int maxUnison = 4;
// At or above this a low-pass without envelope or LFO is left out: nothing audible passes it.
constexpr float openCutoffHz = 18000.f;
// A release is rendered until it is 40 dB down (4.6 time constants): below that it is masked by
// whatever plays on, and the last 10 ms ramp it to silence without a click.
constexpr double releaseTimeConstants = 4.6;

double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillator(Wave wave, double phase, double dt, double duty) {
    switch (wave) {
    case Wave::Sine: {
        // A parabola refined once: within 0.1 % of a sine, exact at its zero crossings.
        double x = phase < 0.5 ? phase : phase - 1.0;
        double y = 8.0 * x - 16.0 * x * std::fabs(x);
        return 0.225 * (y * std::fabs(y) - y) + y;
    }
    case Wave::Triangle:
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::Saw:
        return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    case Wave::Pulse: {
        double shifted = phase + 1.0 - duty;
        if (shifted >= 1.0) shifted -= 1.0;
        // Centred on zero whatever the duty: no DC from narrow pulses.
        double v = (phase < duty ? 1.0 : -1.0) - (2.0 * duty - 1.0);
        return v + polyBlep(phase, dt) - polyBlep(shifted, dt);
    }
    }
    return 0.0;
}

// An envelope over one note: attack, decay to the sustain level while held, then release from
// wherever it stood when the note ended (worked out once).
class EnvelopeCurve {
  public:
    EnvelopeCurve(const Envelope& envelope, double noteLength)
        : e(envelope), length(noteLength), atRelease(held(noteLength)) {}

    double at(double t) const {
        if (t < length) return held(t);
        return atRelease * std::exp(-(t - length) / std::max(1e-4f, e.release));
    }

  private:
    double held(double t) const {
        if (t < e.attack) return t / e.attack;
        return e.sustain + (1.0 - e.sustain) * std::exp(-(t - e.attack) / std::max(1e-4f, e.decay));
    }

    Envelope e;
    double length, atRelease;
};

// The unison oscillators and the sub-octave of one note, filled a control block at a time with
// the wave chosen at compile time so the inner loop has no branches on it.
struct Oscillators {
    std::array<double, maxUnison> phase{}, ratio{};
    double subPhase = 0.0;
    int voices;

    explicit Oscillators(const Patch& p) : voices(std::clamp(p.unison, 1, maxUnison)) {
        for (int u = 0; u < voices; ++u) {
            double spread = voices == 1 ? 0.0 : 2.0 * u / (voices - 1) - 1.0;
            ratio[static_cast<size_t>(u)] = std::exp2(spread * p.detuneCents / 1200.0);
            phase[static_cast<size_t>(u)] = 0.618033988749895 * u - std::floor(0.618033988749895 * u);
        }
    }

    template <Wave wave> void run(double dt, double duty, float octaveMix, double* out, int count) {
        for (int i = 0; i < count; ++i) out[i] = 0.0;
        for (int u = 0; u < voices; ++u) {
            double ph = phase[static_cast<size_t>(u)], d = dt * ratio[static_cast<size_t>(u)];
            for (int i = 0; i < count; ++i) {
                out[i] += oscillator(wave, ph, d, duty);
                ph += d;
                if (ph >= 1.0) ph -= 1.0;
            }
            phase[static_cast<size_t>(u)] = ph;
        }
        if (octaveMix <= 0.f) return;
        for (int i = 0; i < count; ++i) {
            out[i] += octaveMix * oscillator(wave, subPhase, dt * 0.5, 0.5);
            subPhase += dt * 0.5;
            if (subPhase >= 1.0) subPhase -= 1.0;
        }
    }

    void fill(const Patch& p, double dt, double duty, double* out, int count) {
        switch (p.wave) {
        case Wave::Sine:
            return run<Wave::Sine>(dt, duty, p.octaveMix, out, count);
        case Wave::Triangle:
            return run<Wave::Triangle>(dt, duty, p.octaveMix, out, count);
        case Wave::Saw:
            return run<Wave::Saw>(dt, duty, p.octaveMix, out, count);
        case Wave::Pulse:
            return run<Wave::Pulse>(dt, duty, p.octaveMix, out, count);
        }
    }
};

double pitchAt(const Patch& p, const Note& n, double t) {
    double pitch = n.pitch;
    if (n.fromPitch >= 0.0 && p.glideSeconds > 0.f)
        pitch += (n.fromPitch - n.pitch) * std::exp(-t / p.glideSeconds);
    if (p.vibratoCents > 0.f && t > p.vibratoDelay) {
        double since = t - p.vibratoDelay;
        double rise = std::min(1.0, since / std::max(1e-3f, p.vibratoRise));
        pitch += p.vibratoCents / 100.0 * rise * std::sin(twoPi * p.vibratoHz * since);
    }
    return pitch;
}

Envelope amplitudeEnvelope(const Patch& p, const Note& n) {
    Envelope e = p.amp;
    if (n.release >= 0.f) e.release = n.release;
    return e;
}

} // namespace

double midiToHz(double note) {
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

double soundingSeconds(const Patch& patch, const Note& note) {
    return note.length + releaseTimeConstants * amplitudeEnvelope(patch, note).release;
}

void renderNote(const Patch& p, const Note& n, std::vector<float>& out) {
    long first = std::lround(n.start * sampleRate);
    long frames = std::lround(soundingSeconds(p, n) * sampleRate);
    frames = std::min(frames, static_cast<long>(out.size()) - first);
    Oscillators oscillators(p);
    EnvelopeCurve amp(amplitudeEnvelope(p, n), n.length), sweep(p.filterEnvelope, n.length);
    float accent = n.accent ? 1.f : 0.f;
    double fade = 0.01 * sampleRate; // the last samples ramp to exact silence
    bool filtered = p.cutoffHz < openCutoffHz || p.envelopeOctaves > 0.f || p.lfoOctaves > 0.f ||
                    p.filter != FilterMode::LowPass;
    double sweepOctaves = p.envelopeOctaves * n.velocity + p.accentOctaves * accent;
    StateVariableFilter filter;
    std::array<double, controlFrames> block{};
    double nextLevel = 0.0, pitch = -1.0, dt = 0.0, cutoff = -1.0;
    double gain =
        p.gain * n.velocity * (1.0 + 0.3 * accent) / std::sqrt(static_cast<double>(oscillators.voices));
    // Each control value is worked out only when something moves it: a steady pitch or cutoff
    // keeps its last result, a modulation at depth zero is not evaluated at all.
    for (long at = 0; at < frames; at += controlFrames) {
        double t0 = static_cast<double>(at) / sampleRate;
        double t1 = static_cast<double>(at + controlFrames) / sampleRate;
        double bent = pitchAt(p, n, t0);
        if (bent != pitch) pitch = bent, dt = midiToHz(pitch) / sampleRate;
        double duty = p.pulseWidth;
        if (p.pwmDepth != 0.f) duty += p.pwmDepth * std::sin(twoPi * p.pwmRate * t0);
        int count = static_cast<int>(std::min<long>(controlFrames, frames - at));
        oscillators.fill(p, dt, duty, block.data(), count);
        if (filtered) {
            double octaves = p.keyTrack * (pitch - 60.0) / 12.0;
            if (sweepOctaves != 0.0) octaves += sweepOctaves * sweep.at(t0);
            if (p.lfoOctaves != 0.f) octaves += p.lfoOctaves * std::sin(twoPi * p.lfoHz * (n.start + t0));
            double hz = p.cutoffHz * std::exp2(octaves);
            if (hz != cutoff) cutoff = hz, filter.tune(hz, p.resonance, sampleRate);
            for (int i = 0; i < count; ++i)
                block[static_cast<size_t>(i)] = filter.run(block[static_cast<size_t>(i)], p.filter);
        }
        double level0 = at == 0 ? amp.at(t0) : nextLevel;
        double level1 = amp.at(t1);
        nextLevel = level1;
        float* target = &out[static_cast<size_t>(first + at)];
        if (frames - at - count >= fade) {
            for (int i = 0; i < count; ++i) {
                double level = level0 + (level1 - level0) * i / controlFrames;
                target[i] += static_cast<float>(block[static_cast<size_t>(i)] * level * gain);
            }
            continue;
        }
        for (int i = 0; i < count; ++i) {
            double level = level0 + (level1 - level0) * i / controlFrames;
            double tail = std::min(1.0, static_cast<double>(frames - at - i) / fade);
            target[i] += static_cast<float>(block[static_cast<size_t>(i)] * level * gain * tail);
        }
    }
}

} // namespace trackgen
