// The player's last step on its own: 16-bit samples pass it exactly at gain 1, a gain scales them
// to the nearest step, and a sample past full scale is limited just under it, both channels of its
// frame alike, after which the stream comes back to exact.
#include "audio/OutputStage.h"
#include "tables/AudioTable.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using audio::OutputStage;

namespace {

constexpr long rate = tables::waveOutDefaults.sampleRate;

float asFloat(int sample) {
    return static_cast<float>(sample) / 32768.0f;
}

TEST(OutputStageTest, EverySixteenBitSampleComesBackExactlyAtGainOne) {
    std::vector<float> in;
    for (int s = -32768; s <= 32767; ++s) in.push_back(asFloat(s));
    std::vector<std::int16_t> out(in.size());
    OutputStage stage(rate);
    stage.process(in.data(), static_cast<long>(in.size() / 2), 1.0f, out.data());
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out[i], static_cast<int>(i) - 32768) << i;
    EXPECT_EQ(stage.limiterGain(), 1.0f);
}

TEST(OutputStageTest, AGainScalesEverySampleToWithinOneStep) {
    for (const float gain : {0.25f, 0.5f, 0.8f, 1.1f}) {
        SCOPED_TRACE(gain);
        std::vector<float> in;
        for (int s = -29000; s <= 29000; s += 7) in.push_back(asFloat(s));
        in.resize(in.size() / 2 * 2);
        std::vector<std::int16_t> out(in.size());
        OutputStage stage(rate);
        stage.process(in.data(), static_cast<long>(in.size() / 2), gain, out.data());
        for (std::size_t i = 0; i < in.size(); ++i)
            ASSERT_LE(std::abs(out[i] - std::lround(in[i] * 32768.0f * gain)), 1) << i;
    }
}

TEST(OutputStageTest, APeakPastFullScaleIsLimitedJustUnderItAndTheStreamComesBackExact) {
    const int under = 32767 - tables::playerOutput.limiterHeadroomSteps;
    struct Case {
        const char* what;
        float left, right;
        int expectLeft;
    };
    const Case cases[] = {{"above", 1.5f, 0.3f, under}, {"below", -2.0f, 0.3f, -under}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The peak, then a second of a quiet steady frame.
        std::vector<float> in{c.left, c.right};
        for (long f = 0; f < rate; ++f) in.insert(in.end(), {asFloat(1000), asFloat(-1000)});
        std::vector<std::int16_t> out(in.size());
        OutputStage stage(rate);
        stage.process(in.data(), static_cast<long>(in.size() / 2), 1.0f, out.data());
        EXPECT_EQ(out[0], c.expectLeft);
        EXPECT_NEAR(out[1], std::lround(c.right * 32768.0f * under / (std::fabs(c.left) * 32768.0f)), 1)
            << "the other channel is not lowered alike";
        EXPECT_LT(out[2], 1000) << "the limiter let go at once";
        EXPECT_EQ(out[out.size() - 2], 1000) << "not back to exact a second later";
        EXPECT_EQ(out.back(), -1000);
        EXPECT_EQ(stage.limiterGain(), 1.0f);
    }
}

} // namespace
