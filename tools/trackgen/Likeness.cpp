/*
 * Condenses audio or any series of values into a few comparable numbers and scores how closely two
 * series move together. accentProfile folds spectral change onto the steps of a bar, stretched
 * brings series of different lengths to the same number of points, and correlation compares them
 * regardless of offset and scale. They share no state, and empty input gives zeros.
 */
#include "tools/trackgen/Likeness.h"

#include "tools/trackgen/Spectrum.h"

#include <algorithm>
#include <cmath>

namespace trackgen {
namespace {

// Frames of 23 ms every 11.6 ms: fine enough for the sixteenths of the fastest piece (100 ms).
struct OnsetAnalysis {
    constexpr static size_t frameSize = 1024, hop = 512;
};

} // namespace

AccentProfile accentProfile(std::span<const float> stereo, int rate, double barSeconds, double untilSeconds) {
    AccentProfile sum{}, count{};
    std::vector<float> frame(OnsetAnalysis::frameSize);
    std::vector<double> previous;
    size_t frames = stereo.size() / 2;
    size_t last = std::min(frames, static_cast<size_t>(untilSeconds * rate));
    for (size_t start = 0; start + OnsetAnalysis::frameSize <= last; start += OnsetAnalysis::hop) {
        for (size_t i = 0; i < OnsetAnalysis::frameSize; ++i)
            frame[i] = 0.5f * (stereo[2 * (start + i)] + stereo[2 * (start + i) + 1]);
        std::vector<double> magnitude = powerSpectrum(frame);
        for (double& m : magnitude) m = std::sqrt(m);
        // The first frame has nothing to be compared with, so it only becomes the reference for
        // the second.
        if (!previous.empty()) {
            double flux = 0.0;
            // Only rises count, so a decaying sound adds nothing; bin 0, the constant offset, is
            // left out.
            for (size_t k = 1; k < magnitude.size(); ++k) flux += std::max(0.0, magnitude[k] - previous[k]);
            // The frame's centre, where the onset it shows lies.
            double seconds = (static_cast<double>(start) + OnsetAnalysis::frameSize / 2.0) / rate;
            // Rounds to the nearest step, and the remainder wraps the bar's end onto the next
            // downbeat: in a 2 s bar, 1.95 s gives 15.6, then 16, then step 0.
            long step = std::lround(seconds / barSeconds * stepsPerBar) % stepsPerBar;
            sum[static_cast<size_t>(step)] += flux;
            count[static_cast<size_t>(step)] += 1.0;
        }
        previous = std::move(magnitude);
    }
    AccentProfile profile{};
    for (size_t s = 0; s < profile.size(); ++s) profile[s] = count[s] > 0.0 ? sum[s] / count[s] : 0.0;
    return profile;
}

std::vector<double> stretched(std::span<const double> values, int points) {
    std::vector<double> out(static_cast<size_t>(points), 0.0);
    size_t n = values.size();
    for (size_t p = 0; p < out.size() && n > 0; ++p) {
        // Ten values into four points average indices 0-1, 2-4, 5-6 and 7-9. When stretching to
        // more points, the max keeps one value in each span, so values repeat.
        size_t first = p * n / out.size(), last = std::max(first + 1, (p + 1) * n / out.size());
        double sum = 0.0;
        for (size_t i = first; i < last; ++i) sum += values[std::min(i, n - 1)];
        out[p] = sum / static_cast<double>(last - first);
    }
    return out;
}

double correlation(std::span<const double> a, std::span<const double> b) {
    size_t n = std::min(a.size(), b.size());
    if (n == 0) return 0.0;
    double ma = 0.0, mb = 0.0;
    for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
    ma /= static_cast<double>(n), mb /= static_cast<double>(n);
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double x = a[i] - ma, y = b[i] - mb;
        ab += x * y, aa += x * x, bb += y * y;
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

} // namespace trackgen
