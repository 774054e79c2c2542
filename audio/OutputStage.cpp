#include "audio/OutputStage.h"

#include "tables/AudioTable.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

constexpr float scale = 32768.0f;
constexpr float highest = 32767.0f / scale; // the largest sample 16 bits hold; the lowest is -1
// A gain this close to 1 changes no 16-bit sample by a step: the limiter is back at full gain.
constexpr float settled = 1e-6f;
// Where a limited sample lands.
constexpr float ceiling = (32767.0f - static_cast<float>(tables::playerOutput.limiterHeadroomSteps)) / scale;

// The factor that brings `value` under full scale, or 1 when it is within full scale already;
// while the limiter acts (`limiting`), nothing may reach full scale, since what does was past it.
float bound(float value, bool limiting) {
    const float top = limiting ? ceiling : highest, bottom = limiting ? -ceiling : -1.0f;
    if (value > top || value < bottom) return ceiling / std::fabs(value);
    return 1.0f;
}

// To the nearest step, ties to even, as lrint rounds, without a call: a float of 1.5 x 2^23 plus
// anything within ±2^22 has no bits left for a fraction, so the addition itself rounds. Past the
// 16 bits (and a NaN) it holds at their ends.
std::int16_t toSixteenBits(float value) {
    constexpr float rounder = 12582912.0f;
    float v = value * scale;
    v = v > 32767.0f ? 32767.0f : v >= -32768.0f ? v : -32768.0f;
    return static_cast<std::int16_t>((v + rounder) - rounder);
}

} // namespace

OutputStage::OutputStage(long sampleRate)
    : releasePerFrame(static_cast<float>(
          std::pow(tables::playerOutput.limiterReleasePerMs, 1000.0 / static_cast<double>(sampleRate)))) {}

void OutputStage::process(const float* input, long frames, float gain, std::int16_t* output) {
    for (long f = 0; f < frames; ++f) {
        const float left = input[2 * f] * gain, right = input[2 * f + 1] * gain;
        const bool limiting = depth > 0.0f;
        float now = 1.0f - depth;
        const float needed = std::min(bound(left * now, limiting), bound(right * now, limiting));
        if (needed < 1.0f) {
            now *= needed;
            depth = 1.0f - now;
        }
        output[2 * f] = toSixteenBits(left * now);
        output[2 * f + 1] = toSixteenBits(right * now);
        // The depth, not the gain, decays: a gain a hair under 1 would round back to itself.
        depth *= releasePerFrame;
        if (depth < settled) depth = 0.0f;
    }
}

} // namespace audio
