#include "tools/trackgen/Master.h"

#include "tools/trackgen/Effects.h"
#include "tools/trackgen/Loudness.h"
#include "tools/trackgen/Targets.h"
#include "tools/trackgen/Voice.h"

#include <algorithm>
#include <deque>

namespace trackgen {
namespace {

constexpr LimiterTimes limiterTimes{};
// Further passes make up what the limiter took. The limiter takes back part of any gain added
// (about 40 % on our pieces), so after the first make-up each adds the shortfall divided by the
// share the last one kept; closer than the tolerance is left alone. Two passes bring any of the
// six within it; the third is a guard.
constexpr double makeUpToleranceLu = 0.05;
constexpr int makeUpPasses = 3;
constexpr double leastKeptShare = 0.25;

// The limiter's gain dips on peaks that are not symmetric (a kick's first swing), which leaves
// an offset of a few ten-thousandths. A last DC blocker takes it out; with its corner at 1 Hz
// it turns the bass's phase by under 2 degrees, so the peaks move by hundredths of a decibel
// (at the voices' 5 Hz, a quarter of one).
constexpr double masterDcPole = 0.99985753; // 1 - 2*pi*1/44100

void blockDc(std::vector<float>& stereo) {
    DcBlocker left(masterDcPole), right(masterDcPole);
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        stereo[i] = left.run(stereo[i]);
        stereo[i + 1] = right.run(stereo[i + 1]);
    }
}

void scale(std::vector<float>& stereo, double gain) {
    for (float& s : stereo) s = static_cast<float>(s * gain);
}

// Replaces `values` by their minimum over a centred window of `width` (odd), by the
// ascending-deque method; the deque keeps the values it needs, so it can work in place.
void slidingMinimum(std::vector<float>& values, long width) {
    long n = static_cast<long>(values.size()), half = width / 2;
    std::deque<std::pair<long, float>> window;
    for (long i = 0; i < n + half; ++i) {
        if (i < n) {
            float v = values[static_cast<size_t>(i)];
            while (!window.empty() && window.back().second >= v) window.pop_back();
            window.emplace_back(i, v);
        }
        long centre = i - half;
        if (centre < 0) continue;
        while (window.front().first < centre - half) window.pop_front();
        values[static_cast<size_t>(centre)] = window.front().second;
    }
}

// Replaces `values` by their mean over a centred window of `width` (odd), edges held.
void movingAverage(std::vector<float>& values, long width) {
    long n = static_cast<long>(values.size()), half = width / 2;
    auto at = [&](long i) {
        return static_cast<double>(values[static_cast<size_t>(std::clamp(i, 0L, n - 1))]);
    };
    std::vector<float> window(static_cast<size_t>(width)); // the inputs still needed, as a ring
    double sum = 0.0;
    for (long i = -half; i <= half; ++i) {
        window[static_cast<size_t>(i + half)] = static_cast<float>(at(i));
        sum += at(i);
    }
    for (long i = 0; i < n; ++i) {
        float incoming = static_cast<float>(at(i + half + 1));
        values[static_cast<size_t>(i)] = static_cast<float>(sum / static_cast<double>(width));
        size_t oldest = static_cast<size_t>(i % width);
        sum += incoming - window[oldest];
        window[oldest] = incoming;
    }
}

} // namespace

void limitTruePeak(std::vector<float>& stereo, double ceilingDb, std::vector<float>& gain) {
    double ceiling = fromDb(ceilingDb);
    // The gain each frame needs on its own, then held around it and smoothed.
    truePeakEnvelope(stereo, 2, static_cast<float>(ceiling), gain);
    for (float& g : gain)
        g = static_cast<float>(std::min(1.0, ceiling / std::max(1e-9, static_cast<double>(g))));
    long hold = 2 * static_cast<long>(limiterTimes.holdSeconds * sampleRate / 2) + 1;
    long smooth = 2 * static_cast<long>(limiterTimes.smoothSeconds * sampleRate / 2) + 1;
    slidingMinimum(gain, hold);
    movingAverage(gain, smooth);
    for (size_t i = 0; i < gain.size(); ++i) {
        stereo[2 * i] *= gain[i];
        stereo[2 * i + 1] *= gain[i];
    }
}

void master(std::vector<float>& stereo) {
    std::vector<float> gain; // the limiter's, shared by its passes
    double target = trackTargets.loudnessLufs;
    scale(stereo, fromDb(target - integratedLoudness(stereo, 2, sampleRate)));
    limitTruePeak(stereo, trackTargets.limiterCeilingDb, gain);
    double added = 0.0, kept = 1.0;
    for (int pass = 0; pass < makeUpPasses; ++pass) {
        double shortBy = target - integratedLoudness(stereo, 2, sampleRate);
        if (shortBy <= makeUpToleranceLu) break;
        if (added > 0.0) kept = std::clamp((added - shortBy) / added, leastKeptShare, 1.0);
        added = shortBy / kept;
        scale(stereo, fromDb(added));
        limitTruePeak(stereo, trackTargets.limiterCeilingDb, gain);
    }
    blockDc(stereo);
}

} // namespace trackgen
