#include "tools/trackgen/Loudness.h"

#include "tools/trackgen/Buffers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace trackgen {
namespace {

constexpr double pi = 3.14159265358979323846;

// BS.1770 filter stages, designed for any rate from their analogue prototypes.
struct KWeighting {
    constexpr static double shelfHz = 1681.974450955533, shelfGainDb = 3.999843853973347,
                            shelfQ = 0.7071752369554196;
    constexpr static double highPassHz = 38.13547087602444, highPassQ = 0.5003270373238773;
    constexpr static double blockSeconds = 0.4, stepSeconds = 0.1;
    constexpr static double absoluteGateLufs = -70.0, relativeGateLu = -10.0, offsetDb = -0.691;
};

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;

    double run(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

Biquad shelf(int rate) {
    double k = std::tan(pi * KWeighting::shelfHz / rate), q = KWeighting::shelfQ;
    double vh = std::pow(10.0, KWeighting::shelfGainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad highPass(int rate) {
    double k = std::tan(pi * KWeighting::highPassHz / rate), q = KWeighting::highPassQ;
    double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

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

// Mean square of the K-weighted signal in every `stepSeconds`, summed over channels.
std::vector<double> weightedPower(std::span<const float> interleaved, int channels, int rate,
                                  double stepSeconds) {
    long frames = static_cast<long>(interleaved.size()) / channels;
    long step = std::max(1L, static_cast<long>(stepSeconds * rate));
    long steps = frames / step;
    std::vector<double> stepPower(static_cast<size_t>(steps), 0.0);
    for (int c = 0; c < channels; ++c) {
        Biquad a = shelf(rate), b = highPass(rate);
        for (long s = 0; s < steps; ++s) {
            double sum = 0.0;
            for (long i = s * step; i < (s + 1) * step; ++i) {
                double y = b.run(a.run(interleaved[static_cast<size_t>(i * channels + c)]));
                sum += y * y;
            }
            stepPower[static_cast<size_t>(s)] += sum / static_cast<double>(step);
        }
    }
    return stepPower;
}

double lufsOf(double power) {
    return KWeighting::offsetDb + 10.0 * std::log10(std::max(power, 1e-20));
}

} // namespace

double toDb(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}

double fromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

double integratedLoudness(std::span<const float> interleaved, int channels, int rate) {
    std::vector<double> stepPower = weightedPower(interleaved, channels, rate, KWeighting::stepSeconds);
    long steps = static_cast<long>(stepPower.size());
    int perBlock = static_cast<int>(std::lround(KWeighting::blockSeconds / KWeighting::stepSeconds));
    std::vector<double> blocks;
    for (long s = 0; s + perBlock <= steps; ++s) {
        double sum = 0.0;
        for (int j = 0; j < perBlock; ++j) sum += stepPower[static_cast<size_t>(s + j)];
        blocks.push_back(sum / perBlock);
    }
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        int count = 0;
        for (double p : blocks)
            if (lufsOf(p) > gate) sum += p, ++count;
        return count > 0 ? sum / count : 0.0;
    };
    double ungated = gatedMean(KWeighting::absoluteGateLufs);
    if (ungated <= 0.0) return KWeighting::absoluteGateLufs;
    double gated =
        gatedMean(std::max(KWeighting::absoluteGateLufs, lufsOf(ungated) + KWeighting::relativeGateLu));
    return std::max(KWeighting::absoluteGateLufs, lufsOf(gated));
}

std::vector<double> loudnessEnvelope(std::span<const float> interleaved, int channels, int rate,
                                     double windowSeconds) {
    std::vector<double> envelope = weightedPower(interleaved, channels, rate, windowSeconds);
    for (double& p : envelope) p = std::max(KWeighting::absoluteGateLufs, lufsOf(p));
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
    std::vector<float> envelope = truePeakEnvelope(interleaved, channels);
    float peak = envelope.empty() ? 0.f : *std::max_element(envelope.begin(), envelope.end());
    return toDb(peak);
}

} // namespace trackgen
