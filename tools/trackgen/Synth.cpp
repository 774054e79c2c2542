/*
 * Renders notes and drums by adding them into fixed-length stereo buffers, then turns these into
 * one normalised, interleaved track. A note passes through oscillator, optional low-pass filter
 * and envelope sample by sample; an arpeggio is a chain of short notes. All sound enters through
 * add(), which fills a dry pair and an echo-send pair. finish() reads the sends and changes the
 * buffers in place, so it runs once, after the last note.
 */
#include "tools/trackgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace trackgen {
namespace {

constexpr double twoPi = 6.283185307179586;

// The polynomial band-limited step: removes most of the aliasing of a hard edge at phase t.
double polyBlep(double t, double dt) {
    // dt is the phase advance per sample, so only the samples within one step of the edge are
    // corrected. The correction runs from 0 up to 1 before the edge and from -1 back to 0 after
    // it, which makes the saw pass through 0 instead of jumping from 1 to -1.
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

double oscillator(Wave wave, double phase, double dt, float duty) {
    switch (wave) {
    case Wave::Saw:
        return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    case Wave::Pulse: {
        // The pulse rises at phase 0 and falls at duty, so the second correction is shifted to
        // start at duty and has the opposite sign.
        double v = phase < duty ? 1.0 : -1.0;
        return v + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
    }
    case Wave::Triangle:
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    }
    return 0.0;
}

double envelope(const Voice& v, double t, double length) {
    double level;
    // A zero attack or decay fails its test, so it is skipped without a division by zero.
    if (t < v.attack)
        level = t / v.attack;
    else if (t < v.attack + v.decay)
        level = 1.0 - (1.0 - v.sustain) * (t - v.attack) / v.decay;
    else
        level = v.sustain;
    // Release scales the running level, so a note that ends during its attack fades from the level
    // reached, not from sustain.
    if (t > length) level *= std::max(0.0, 1.0 - (t - length) / v.release);
    return level;
}

} // namespace

double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

Mix::Mix(double seconds)
    : left(static_cast<size_t>(seconds * sampleRate)), right(left.size()), echoLeft(left.size()),
      echoRight(left.size()) {}

void Mix::add(long frame, float value, float pan, float echo) {
    // Tails that run past the end of the piece are dropped here, so callers need not clip them.
    if (frame < 0 || frame >= static_cast<long>(left.size())) return;
    float l = value * (1.f - pan) * 0.5f, r = value * (1.f + pan) * 0.5f;
    left[frame] += l;
    right[frame] += r;
    echoLeft[frame] += l * echo;
    echoRight[frame] += r * echo;
}

float Mix::noise() {
    // Snares and hats draw from this one state, so the order of drum calls changes their noise.
    // The 24 bits kept below map to -1 up to just under 1.
    noiseState = noiseState * 1664525u + 1013904223u;
    return static_cast<float>(noiseState >> 8) / 8388608.f - 1.f;
}

void Mix::note(const Voice& v, double start, double length, double frequency, float velocity) {
    long first = static_cast<long>(start * sampleRate);
    long frames = static_cast<long>((length + v.release) * sampleRate);
    // The second oscillator starts a quarter cycle ahead, so the pair is not aligned at the onset.
    double phase = 0.0, phase2 = 0.25, filtered = 0.0;
    double detune = std::pow(2.0, v.detuneCents / 1200.0);
    for (long i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double vib = t > 0.15 ? v.vibrato * std::sin(twoPi * 5.5 * t) : 0.0;
        double f = frequency * std::pow(2.0, vib / 12.0);
        double dt = f / sampleRate;
        double s = oscillator(v.wave, phase, dt, v.duty);
        if (v.detuneCents != 0.f) s = 0.5 * (s + oscillator(v.wave, phase2, dt * detune, v.duty));
        phase = std::fmod(phase + dt, 1.0);
        phase2 = std::fmod(phase2 + dt * detune, 1.0);
        if (v.cutoff > 0.f) {
            // The sweep falls to about 37 % after one decay time; the floor of 0.01 keeps a zero
            // decay from dividing by zero.
            double sweep = v.cutoffSweep * std::exp(-t / std::max(0.01f, v.decay));
            double cut = std::min(18000.0, v.cutoff + sweep);
            double a = 1.0 - std::exp(-twoPi * cut / sampleRate);
            filtered += a * (s - filtered);
            s = filtered;
        }
        add(first + i, static_cast<float>(s * envelope(v, t, length) * v.gain * velocity), v.pan, v.echoSend);
    }
}

void Mix::arpeggio(const Voice& v, double start, double length, const std::vector<double>& frequencies,
                   double stepSeconds, float velocity) {
    // Only whole steps sound: a length of 1.0 with steps of 0.3 gives three notes. frequencies
    // needs at least one entry, as its size is the divisor below.
    int steps = static_cast<int>(length / stepSeconds);
    Voice short_ = v;
    short_.release = 0.004f;
    for (int i = 0; i < steps; ++i)
        note(short_, start + i * stepSeconds, stepSeconds, frequencies[i % frequencies.size()], velocity);
}

void Mix::kick(double start, float velocity, bool chip) {
    long first = static_cast<long>(start * sampleRate);
    long frames = static_cast<long>(0.35 * sampleRate);
    double phase = 0.0;
    for (long i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double f = 45.0 + 110.0 * std::exp(-t * 30.0);
        phase += f / sampleRate;
        double s = chip ? (std::fmod(phase, 1.0) < 0.5 ? 0.6 : -0.6) : std::sin(twoPi * phase);
        add(first + i, static_cast<float>(s * std::exp(-t * 9.0) * 0.55 * velocity), 0.f, 0.f);
    }
}

void Mix::snare(double start, float velocity, bool chip) {
    long first = static_cast<long>(start * sampleRate);
    long frames = static_cast<long>(0.22 * sampleRate);
    double phase = 0.0, held = 0.0;
    for (long i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        phase += 185.0 / sampleRate;
        // Chip noise holds each value for a few samples, like an 8-bit noise channel.
        if (!chip || i % 4 == 0) held = noise();
        double s = 0.55 * held * std::exp(-t * 18.0) + 0.4 * std::sin(twoPi * phase) * std::exp(-t * 30.0);
        add(first + i, static_cast<float>(s * 0.35 * velocity), 0.1f, 0.05f);
    }
}

void Mix::hat(double start, float velocity, bool open) {
    long first = static_cast<long>(start * sampleRate);
    // Each length suits its decay rate below: open and closed hats are both down to about 3 % when
    // cut off.
    long frames = static_cast<long>((open ? 0.18 : 0.05) * sampleRate);
    double previous = 0.0;
    for (long i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double n = noise();
        double high = n - previous; // a first difference: the hiss without the rumble
        previous = n;
        add(first + i, static_cast<float>(high * std::exp(-t * (open ? 20.0 : 70.0)) * 0.09 * velocity),
            -0.25f, 0.f);
    }
}

std::vector<float> Mix::finish(double delaySeconds, float feedback, double fadeIn, double fadeOut) {
    long delay = static_cast<long>(delaySeconds * sampleRate);
    long n = static_cast<long>(left.size());
    // Ping-pong: the left send comes back on the right and the right one on the left.
    for (long i = delay; i < n; ++i) {
        // Earlier frames already hold their own feedback, so repeats keep bouncing. With feedback
        // 0.4, a left send of 1 returns as 0.5 on the right after one delay, 0.2 on the left after
        // two and 0.08 on the right after three.
        echoLeft[i] += feedback * echoRight[i - delay];
        echoRight[i] += feedback * echoLeft[i - delay];
        left[i] += 0.5f * echoRight[i - delay];
        right[i] += 0.5f * echoLeft[i - delay];
    }
    std::vector<float> out(static_cast<size_t>(n) * 2);
    // Starts above zero so that a silent mix can be divided by it. It is measured after the fades,
    // so the loudest faded sample lands at 0.9.
    float peak = 1e-6f;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / sampleRate, end = static_cast<double>(n - i) / sampleRate;
        double fade = std::min({1.0, fadeIn > 0 ? t / fadeIn : 1.0, fadeOut > 0 ? end / fadeOut : 1.0});
        out[2 * i] = static_cast<float>(std::tanh(left[i] * 1.2) * fade);
        out[2 * i + 1] = static_cast<float>(std::tanh(right[i] * 1.2) * fade);
        peak = std::max({peak, std::fabs(out[2 * i]), std::fabs(out[2 * i + 1])});
    }
    for (float& s : out) s *= 0.9f / peak;
    return out;
}

} // namespace trackgen
