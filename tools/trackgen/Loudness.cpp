#include "tools/trackgen/Loudness.h"

#include "loudness/Meter.h"
#include "tools/trackgen/Buffers.h"
#include "tools/trackgen/Voice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace trackgen {
namespace {

constexpr double pi = 3.14159265358979323846;

// Interpolator taps: 4 phases of a 48-tap Kaiser-like (Blackman) windowed sinc, cut at 0.45 of
// the input rate so the oversampled peaks are the band-limited signal's own.
constexpr int truePeakFactor = 4, truePeakTaps = 12;
// Frames per block when looking for the peaks; a block whose loudest sample cannot reach the
// caller's floor even between samples is skipped (the limiter's ceiling is rarely passed).
constexpr long truePeakBlock = 256;

const std::array<std::array<float, truePeakTaps>, truePeakFactor>& interpolatorTaps() {
    static const auto taps = [] {
        std::array<std::array<float, truePeakTaps>, truePeakFactor> t{};
        constexpr int length = truePeakFactor * truePeakTaps;
        for (int phase = 0; phase < truePeakFactor; ++phase)
            for (int j = 0; j < truePeakTaps; ++j) {
                double n = j * truePeakFactor + phase - (length - 1) / 2.0;
                double x = n / truePeakFactor;
                double sinc = x == 0.0 ? 1.0 : std::sin(pi * x * 0.9) / (pi * x * 0.9);
                double w =
                    0.42 + 0.5 * std::cos(2.0 * pi * n / length) + 0.08 * std::cos(4.0 * pi * n / length);
                t[phase][j] = static_cast<float>(0.9 * sinc * w);
            }
        return t;
    }();
    return taps;
}

// How far above the largest input sample any interpolated value can reach (the largest sum of
// one phase's tap magnitudes), with a thousandth to spare for float rounding in the sums.
float interpolatorBound() {
    static const float bound = [] {
        double largest = 1.0;
        for (const auto& phase : interpolatorTaps()) {
            double sum = 0.0;
            for (float t : phase) sum += std::fabs(t);
            largest = std::max(largest, sum);
        }
        return static_cast<float>(largest * 1.001);
    }();
    return bound;
}

constexpr double silenceLufs = -70.0; // the gate's floor, what silence reads

double atLeastSilence(double lufs) {
    return std::max(silenceLufs, lufs);
}

} // namespace

double toDb(double amplitude) {
    return loudness::toDb(amplitude);
}

double fromDb(double db) {
    return loudness::fromDb(db);
}

double integratedLoudness(std::span<const float> interleaved, int channels, int rate) {
    loudness::Meter meter(channels, rate);
    meter.add(interleaved.data(), static_cast<long>(interleaved.size()) / channels);
    return atLeastSilence(meter.integratedLufs());
}

std::vector<double> loudnessEnvelope(std::span<const float> interleaved, int channels, int rate,
                                     double windowSeconds) {
    const long frames = static_cast<long>(interleaved.size()) / channels;
    const long step = std::max(1L, static_cast<long>(windowSeconds * rate));
    loudness::Meter meter(channels, rate, static_cast<double>(step) / rate);
    std::vector<double> envelope;
    for (long at = 0; at + step <= frames; at += step) {
        meter.add(interleaved.data() + at * channels, step);
        envelope.push_back(atLeastSilence(meter.windowLufs()));
    }
    return envelope;
}

std::vector<float> truePeakEnvelope(std::span<const float> interleaved, int channels, float floor) {
    std::vector<float> envelope;
    truePeakEnvelope(interleaved, channels, floor, envelope);
    return envelope;
}

void truePeakEnvelope(std::span<const float> interleaved, int channels, float floor,
                      std::vector<float>& envelope) {
    const auto& taps = interpolatorTaps();
    long frames = static_cast<long>(interleaved.size()) / channels;
    if (envelope.capacity() < static_cast<size_t>(frames))
        envelope = silentSamples(static_cast<size_t>(frames));
    else
        envelope.assign(static_cast<size_t>(frames), 0.f);
    // One channel and one block at a time, copied with the silence around the piece into a
    // window that the filter runs over contiguously: frame `start + m` reads window[m, m + taps).
    constexpr int half = truePeakTaps / 2;
    std::array<float, truePeakBlock + truePeakTaps - 1> window{};
    for (int c = 0; c < channels; ++c) {
        for (long start = 0; start < frames; start += truePeakBlock) {
            long count = std::min<long>(truePeakBlock, frames - start);
            float loudest = 0.f;
            for (long k = 0; k < count + truePeakTaps - 1; ++k) {
                long at = start - (half - 1) + k;
                float v = at >= 0 && at < frames ? interleaved[static_cast<size_t>(at * channels + c)] : 0.f;
                window[static_cast<size_t>(k)] = v;
                loudest = std::max(loudest, std::fabs(v));
            }
            if (loudest * interpolatorBound() <= floor) continue;
            for (long m = 0; m < count; ++m) {
                const float* x = &window[static_cast<size_t>(m)];
                float peak = std::fabs(x[half - 1]);
                for (int phase = 0; phase < truePeakFactor; ++phase) {
                    float sum = 0.f;
                    for (int j = 0; j < truePeakTaps; ++j) sum += taps[phase][j] * x[truePeakTaps - 1 - j];
                    peak = std::max(peak, std::fabs(sum));
                }
                float& e = envelope[static_cast<size_t>(start + m)];
                e = std::max(e, peak);
            }
        }
    }
}

double truePeakDb(std::span<const float> interleaved, int channels) {
    // The rate only chooses libebur128's oversampling (four times under 96 kHz): the pieces' own.
    loudness::Meter meter(channels, sampleRate);
    meter.add(interleaved.data(), static_cast<long>(interleaved.size()) / channels);
    return std::max(toDb(0.0), meter.truePeakDb());
}

} // namespace trackgen
