/*
 * Computes the reverb, chorus and echo one sample at a time over ring buffers. Constructors turn a
 * Space's seconds, milliseconds and hertz into buffer lengths and per-sample steps; each run()
 * reads old samples, stores new ones and advances by one. The outputs hold only the effect,
 * without the dry input.
 */
#include "tools/trackgen/Effects.h"

#include "tools/trackgen/Voice.h"

#include <cmath>

namespace trackgen {
namespace {

// Mutually prime line lengths (samples at 44.1 kHz, 25-36 ms) so echoes never pile up on one
// period; a 20 ms pre-delay keeps the dry attack clear of the tail.
constexpr std::array<int, 8> lineSamples{1557, 1617, 1491, 1422, 1277, 1356, 1188, 1116};
constexpr double preDelaySeconds = 0.02;
constexpr double chorusCentreSeconds = 0.012;

} // namespace

Reverb::Reverb(const Space& s)
    : preDelay(static_cast<size_t>(preDelaySeconds * sampleRate)), damping(s.damping) {
    for (int i = 0; i < lines; ++i) {
        size_t length = static_cast<size_t>(lineSamples[static_cast<size_t>(i)] * s.roomSize);
        delay[static_cast<size_t>(i)].assign(length, 0.f);
        // The loss per pass grows with line length, so before damping each line falls 60 dB in
        // reverbSeconds: 1557 samples at 1.8 s give 10^(-0.0588) = 0.873.
        gain[static_cast<size_t>(i)] = static_cast<float>(
            std::pow(10.0, -3.0 * static_cast<double>(length) / (s.reverbSeconds * sampleRate)));
    }
}

std::array<float, 2> Reverb::run(float in) {
    float delayed = preDelay[prePosition];
    preDelay[prePosition] = in;
    prePosition = (prePosition + 1) % preDelay.size();
    std::array<float, lines> out{};
    float sum = 0.f;
    for (size_t i = 0; i < lines; ++i) {
        float x = delay[i][position[i]];
        lowpass[i] += (1.f - damping) * (x - lowpass[i]);
        out[i] = lowpass[i] * gain[i];
        sum += out[i];
    }
    // Householder feedback: every line feeds every other, energy preserved.
    float reflect = sum * (2.f / lines);
    float left = 0.f, right = 0.f;
    for (size_t i = 0; i < lines; ++i) {
        float sign = i % 2 == 0 ? 1.f : -1.f;
        delay[i][position[i]] = out[i] - reflect + sign * delayed * 0.35f;
        position[i] = (position[i] + 1) % delay[i].size();
        (i < lines / 2 ? left : right) += out[i] * sign;
    }
    return {left * 0.5f, right * 0.5f};
}

// The buffer holds twice the longest tap: a 12 ms centre and 3 ms depth reach back 15 ms and get
// 30.
Chorus::Chorus(const Space& s)
    : buffer(static_cast<size_t>((chorusCentreSeconds * 2.0 + s.chorusDepthMs / 500.0) * sampleRate)),
      stepCos(std::cos(6.283185307179586 * s.chorusHz / sampleRate)),
      stepSin(std::sin(6.283185307179586 * s.chorusHz / sampleRate)),
      centre(chorusCentreSeconds * sampleRate), depth(s.chorusDepthMs / 1000.0 * sampleRate) {}

std::array<float, 2> Chorus::run(float in) {
    buffer[position] = in;
    auto tap = [&](double delaySamples) {
        // Adding the buffer size keeps the position from going negative, so the cast rounds down
        // and frac stays below 1.
        double at = static_cast<double>(position) - delaySamples + static_cast<double>(buffer.size());
        size_t i = static_cast<size_t>(at);
        double frac = at - static_cast<double>(i);
        float a = buffer[i % buffer.size()], b = buffer[(i + 1) % buffer.size()];
        return static_cast<float>(a + (b - a) * frac);
    };
    std::array<float, 2> out{tap(centre + depth * sine), tap(centre + depth * cosine)};
    double c = cosine * stepCos - sine * stepSin;
    sine = sine * stepCos + cosine * stepSin;
    // Keep the rotation on the unit circle over millions of steps.
    double norm = 1.5 - 0.5 * (c * c + sine * sine);
    // One Newton step towards 1 / radius: a squared radius of 1.002 gives a norm of 0.999.
    cosine = c * norm;
    sine *= norm;
    position = (position + 1) % buffer.size();
    return out;
}

// The extra sample keeps the buffers non-empty at zero echo time, as run() takes a remainder by
// their size.
Echo::Echo(const Space& s)
    : left(static_cast<std::size_t>(s.echoSeconds * sampleRate) + 1), right(left.size()),
      feedback(s.echoFeedback) {}

std::array<float, 2> Echo::run(float in) {
    float l = left[position], r = right[position];
    // Each repeat loses a little top, like tape.
    damped += 0.5f * (r - damped);
    // Input enters the left line only and the right is fed from the left, so a click returns left
    // after one delay, right after two, then left again scaled by feedback.
    left[position] = in + feedback * damped;
    right[position] = l;
    position = (position + 1) % left.size();
    return {l, r};
}

} // namespace trackgen
