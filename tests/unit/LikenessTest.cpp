// The measures that hold the six pieces apart, on signals whose answer is known: the loudness
// envelope follows a level that steps, stretching keeps a shape, and the accent profile finds
// where in the bar a pattern of clicks falls.
#include "tools/trackgen/Likeness.h"
#include "tools/trackgen/Loudness.h"
#include "tools/trackgen/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace trackgen;
constexpr double twoPi = 6.283185307179586;

TEST(LikenessTest, LoudnessEnvelopeFollowsTheLevel) {
    // Two seconds of a 997 Hz sine at -20 dBFS on both channels, then two at -30.
    std::vector<float> stereo;
    for (long i = 0; i < 4L * sampleRate; ++i) {
        double a = fromDb(i < 2L * sampleRate ? -20.0 : -30.0);
        float v = static_cast<float>(a * std::sin(twoPi * 997.0 * static_cast<double>(i) / sampleRate));
        stereo.push_back(v);
        stereo.push_back(v);
    }
    std::vector<double> envelope = loudnessEnvelope(stereo, 2, sampleRate, 1.0);
    ASSERT_EQ(envelope.size(), 4u);
    for (size_t s = 0; s < envelope.size(); ++s) EXPECT_NEAR(envelope[s], s < 2 ? -20.0 : -30.0, 0.3) << s;
    EXPECT_DOUBLE_EQ(loudnessEnvelope(std::vector<float>(4 * sampleRate, 0.f), 2, sampleRate, 1.0)[0], -70.0);
}

TEST(LikenessTest, StretchingAndCorrelation) {
    const std::vector<double> ramp{0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(stretched(ramp, 4), (std::vector<double>{0.5, 2.5, 4.5, 6.5}));
    EXPECT_EQ(stretched(std::vector<double>{1, 2}, 4), (std::vector<double>{1, 1, 2, 2}));
    std::vector<double> falling(ramp.rbegin(), ramp.rend()), doubled;
    for (double v : ramp) doubled.push_back(2.0 * v + 3.0);
    EXPECT_NEAR(correlation(ramp, doubled), 1.0, 1e-12);
    EXPECT_NEAR(correlation(ramp, falling), -1.0, 1e-12);
    EXPECT_EQ(correlation(ramp, std::vector<double>(8, 1.0)), 0.0);
}

TEST(LikenessTest, AccentProfileFindsWhereTheHitsFall) {
    // Bars of two seconds; a loud click on the first sixteenth and a softer one on the seventh.
    const double bar = 2.0;
    std::vector<float> stereo(static_cast<size_t>(2 * 16 * bar * sampleRate), 0.f);
    for (int b = 0; b < 16; ++b)
        for (auto [step, level] : {std::pair{0, 0.8f}, std::pair{6, 0.4f}}) {
            size_t at = static_cast<size_t>((b * bar + step * bar / 16.0) * sampleRate);
            for (size_t i = 0; i < 200; ++i) {
                float v = level * std::exp(-static_cast<float>(i) / 40.f) * (i % 2 ? 1.f : -1.f);
                stereo[2 * (at + i)] = stereo[2 * (at + i) + 1] = v;
            }
        }
    AccentProfile profile = accentProfile(stereo, sampleRate, bar, 16 * bar);
    auto strongest = std::max_element(profile.begin(), profile.end()) - profile.begin();
    EXPECT_EQ(strongest, 0);
    for (size_t s = 1; s < profile.size(); ++s) {
        if (s == 6) continue;
        EXPECT_LT(profile[s], 0.1 * profile[6]) << "step " << s;
    }
    EXPECT_GT(profile[6], 0.3 * profile[0]);
}

} // namespace
