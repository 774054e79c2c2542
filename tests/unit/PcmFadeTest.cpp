#include "pcm/PcmFade.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(PcmFadeTest, RampLastsTheFadeTimeAtEveryRate) {
    for (std::uint32_t rate : {8000u, 22050u, 44100u, 48000u}) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(
            platform::fadeFrames(rate),
            static_cast<int>(rate * static_cast<std::uint32_t>(platform::fadeTiming.milliseconds) / 1000));
    }
    EXPECT_EQ(platform::fadeFrames(0), 1);
}

// A full-scale stereo signal ramped in two pieces, as a device ramps across periods: the gain
// falls (or rises) by equal steps, the out-ramp ends at silence and the in-ramp at full scale.
TEST(PcmFadeTest, RampsAreEvenAcrossPiecesAndEndWhereTheyShould) {
    const int frames = platform::fadeFrames(44100);
    for (auto direction : {platform::FadeDirection::Out, platform::FadeDirection::In}) {
        for (std::int16_t level : {std::int16_t(32767), std::int16_t(-32768)}) {
            std::vector<std::int16_t> s(static_cast<std::size_t>(frames) * 2, level);
            const int first = frames / 3;
            platform::applyFade(s.data(), first, 2, 0, frames, direction);
            platform::applyFade(s.data() + first * 2, frames - first, 2, first, frames, direction);
            const bool out = direction == platform::FadeDirection::Out;
            EXPECT_EQ(s[s.size() - 1], out ? 0 : level);
            EXPECT_EQ(s[0], s[1]) << "both channels get the same gain";
            for (std::size_t i = 2; i < s.size(); i += 2) {
                int step = s[i] - s[i - 2];
                EXPECT_LE(std::abs(step), 32768 / frames + 1) << "frame " << i / 2;
                EXPECT_TRUE(out == (std::abs(s[i]) <= std::abs(s[i - 2]))) << "frame " << i / 2;
            }
        }
    }
}

} // namespace
