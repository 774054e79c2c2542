// The loudness, peak and mix measurements that both the track generator's mastering and the
// track tests rely on, checked against the calibration points of ITU-R BS.1770 (a 997 Hz sine at
// full scale on both channels reads 0 LUFS) and against signals whose answer is known.
#include "tools/trackgen/Loudness.h"
#include "tools/trackgen/Effects.h"
#include "tools/trackgen/Master.h"
#include "tools/trackgen/Measures.h"
#include "tools/trackgen/Targets.h"
#include "tools/trackgen/Voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace trackgen;
constexpr double twoPi = 6.283185307179586;

// Interleaved stereo of `seconds`, each frame from `frame(t)` = {left, right}.
std::vector<float> stereo(double seconds, const std::function<std::pair<double, double>(double)>& frame) {
    std::vector<float> out;
    for (long i = 0; i < static_cast<long>(seconds * sampleRate); ++i) {
        auto [l, r] = frame(static_cast<double>(i) / sampleRate);
        out.push_back(static_cast<float>(l));
        out.push_back(static_cast<float>(r));
    }
    return out;
}

std::vector<float> sine(double seconds, double hz, double db, double rightGain = 1.0) {
    double a = fromDb(db);
    return stereo(seconds, [&](double t) {
        double v = a * std::sin(twoPi * hz * t);
        return std::pair{v, v * rightGain};
    });
}

TEST(LoudnessTest, SinesReadTheirCalibratedLoudness) {
    struct Case {
        double db, rightGain, lufs;
    } cases[] = {{0.0, 1.0, 0.0}, {-20.0, 1.0, -20.0}, {-20.0, 0.0, -23.01}, {-6.0, -1.0, -6.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(integratedLoudness(sine(5.0, 997.0, c.db, c.rightGain), 2, sampleRate), c.lufs, 0.1)
            << c.db << " dB, right x" << c.rightGain;
}

TEST(LoudnessTest, GatesLeaveOutSilenceAndQuietPassages) {
    std::vector<float> loud = sine(8.0, 997.0, -20.0), quiet = sine(8.0, 997.0, -45.0);
    std::vector<float> withSilence = loud, withQuiet = loud;
    withSilence.resize(loud.size() * 2, 0.f);
    withQuiet.insert(withQuiet.end(), quiet.begin(), quiet.end());
    EXPECT_NEAR(integratedLoudness(withSilence, 2, sampleRate), -20.0, 0.1);
    EXPECT_NEAR(integratedLoudness(withQuiet, 2, sampleRate), -20.0, 0.1);
    EXPECT_LE(integratedLoudness(std::vector<float>(sampleRate * 2, 0.f), 2, sampleRate), -70.0);
}

TEST(LoudnessTest, TruePeakFindsThePeaksBetweenSamples) {
    // A quarter of the sample rate, 45 degrees off: every sample is at 0.707 of the true peak.
    double a = fromDb(-6.0);
    auto between = stereo(1.0, [&](double t) {
        double v = a * std::sin(twoPi * sampleRate / 4.0 * t + twoPi / 8.0);
        return std::pair{v, v};
    });
    float samplePeak = 0.f;
    for (float s : between) samplePeak = std::max(samplePeak, std::fabs(s));
    EXPECT_NEAR(toDb(samplePeak), -9.01, 0.05);
    EXPECT_NEAR(truePeakDb(between, 2), -6.0, 0.3);
    EXPECT_NEAR(truePeakDb(sine(1.0, 1000.0, -3.0), 2), -3.0, 0.1);
}

TEST(LoudnessTest, MasteringReachesTheTargetUnderTheCeiling) {
    // A drum-like signal: loud short bursts over a quiet tone, so the limiter has work to do.
    // Lopsided clicks, and free of DC like every mix the mixer hands over.
    DcBlocker left, right;
    auto mix = stereo(20.0, [&](double t) {
        double burst = std::exp(-std::fmod(t, 0.5) * 30.0), tone = 0.05 * std::sin(twoPi * 220.0 * t);
        double click = burst * std::sin(twoPi * 90.0 * t);
        return std::pair{left.run(static_cast<float>(0.3 * click + tone)),
                         right.run(static_cast<float>(0.25 * click - tone))};
    });
    master(mix);
    EXPECT_NEAR(integratedLoudness(mix, 2, sampleRate), trackTargets.loudnessLufs, 0.1);
    EXPECT_LE(truePeakDb(mix, 2), trackTargets.limiterCeilingDb + 0.1);
    // The limiter's dips on the lopsided clicks leave no offset behind.
    for (int channel : {0, 1}) EXPECT_LT(std::fabs(channelMean(mix, channel)), trackTargets.maxDc / 10.0);
}

TEST(MeasuresTest, CorrelationAndBandShares) {
    EXPECT_NEAR(stereoCorrelation(sine(1.0, 440.0, -6.0)), 1.0, 1e-6);
    EXPECT_NEAR(stereoCorrelation(sine(1.0, 440.0, -6.0, -1.0)), -1.0, 1e-6);
    auto quadrature = stereo(1.0, [](double t) {
        return std::pair{std::sin(twoPi * 440 * t), std::cos(twoPi * 440 * t)};
    });
    EXPECT_NEAR(stereoCorrelation(quadrature), 0.0, 0.01);
    auto twoTones = stereo(2.0, [](double t) {
        double v = 0.3 * std::sin(twoPi * 1000.0 * t) + 0.3 * std::sin(twoPi * 8000.0 * t);
        return std::pair{v, v};
    });
    const double edges[] = {0.0, 4000.0, 1e9};
    std::vector<double> shares = bandShares(twoTones, sampleRate, edges);
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_NEAR(shares[0], 0.5, 0.01);
    EXPECT_NEAR(shares[1], 0.5, 0.01);
}

TEST(MeasuresTest, PhraseTypesFollowHarmonyAndInstrumentation) {
    // Four-bar phrases of held chords: A A B A C, with C the chords of A an octave of noise richer.
    const double bar = 1.0;
    auto phrase = [&](const std::vector<double>& roots, bool noise) {
        std::uint32_t state = 1;
        return stereo(4 * bar, [&, roots, noise](double t) {
            double root = roots[static_cast<size_t>(t / bar) % roots.size()], v = 0.0;
            for (double step : {0.0, 4.0, 7.0}) v += 0.1 * std::sin(twoPi * midiToHz(root + step) * t);
            state = state * 1664525u + 1013904223u;
            if (noise) v += 0.2 * (static_cast<double>(state >> 8) / 8388608.0 - 1.0);
            return std::pair{v, v};
        });
    };
    std::vector<float> a = phrase({60, 65, 67, 60}, false), b = phrase({57, 62, 64, 57}, false),
                       c = phrase({60, 65, 67, 60}, true), piece;
    for (const auto* p : {&a, &a, &b, &a, &c}) piece.insert(piece.end(), p->begin(), p->end());
    PhraseStructure s = phraseStructure(piece, sampleRate, bar);
    EXPECT_EQ(s.phrases, 5);
    EXPECT_EQ(s.types, 3);
    EXPECT_DOUBLE_EQ(s.largestShare, 0.6);
}

TEST(MeasuresTest, EndingDropsCountOnlyAboveTheFloor) {
    auto ringing = stereo(10.0, [](double t) {
        double v = 0.3 * std::sin(twoPi * 220.0 * t) * (t < 5.0 ? 1.0 : std::exp(-(t - 5.0) / 0.6));
        return std::pair{v, v};
    });
    auto cut = stereo(10.0, [](double t) {
        double v = t < 8.0 ? 0.3 * std::sin(twoPi * 220.0 * t) : 0.0;
        return std::pair{v, v};
    });
    EXPECT_LT(worstEndingDropDb(ringing, sampleRate), trackTargets.maxEndingDropDb);
    EXPECT_GT(worstEndingDropDb(cut, sampleRate), trackTargets.maxEndingDropDb);
}

} // namespace
