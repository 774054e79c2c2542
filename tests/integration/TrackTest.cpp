// The six built tracks as a listener gets them: each decoded from the build's tracks/ with
// libvorbisfile and measured (length, loudness, true peak, clipping, DC, stereo width,
// brightness, phrase structure, ending) against the figures the generator is held to.
#include "tests/support/OggFiles.h"
#include "tools/trackgen/Loudness.h"
#include "tools/trackgen/Measures.h"
#include "tools/trackgen/Songs.h"
#include "tools/trackgen/Targets.h"
#include "tools/trackgen/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace trackgen;

// What is measured on one decoded track. The zeros stay in place when a track cannot be decoded as
// stereo, so channels has to be checked before any other figure is believed.
struct Figures {
    double seconds = 0.0, lufs = 0.0, truePeakDb = 0.0, dcLeft = 0.0, dcRight = 0.0, correlation = 0.0,
           highShare = 0.0, endingDropDb = 0.0;
    long clipped = 0;
    int channels = 0;
    long rate = 0;
    PhraseStructure phrases;
};

Figures figuresOf(int index) {
    Figures f;
    std::string path = std::string(GLASSWING_BUILD_DIR) + "/tracks/" + trackFileName(index);
    std::vector<float> pcm = testsupport::decodeFloat(path, f.channels, f.rate);
    if (pcm.empty() || f.channels != 2) return f;
    std::span<const float> s(pcm);
    // The samples of the two channels are interleaved, so half their number is the number of
    // frames: 8820000 samples at 44100 Hz are 100 seconds.
    f.seconds = static_cast<double>(pcm.size()) / 2.0 / static_cast<double>(f.rate);
    f.lufs = integratedLoudness(s, 2, static_cast<int>(f.rate));
    f.truePeakDb = truePeakDb(s, 2);
    // 32767 / 32768 is the largest positive value of a 16-bit sample, so a sample counts as
    // clipped when it reaches full scale on either side. Each channel's samples count separately.
    f.clipped =
        std::count_if(pcm.begin(), pcm.end(), [](float v) { return std::fabs(v) >= 32767.f / 32768.f; });
    f.dcLeft = channelMean(s, 0);
    f.dcRight = channelMean(s, 1);
    f.correlation = stereoCorrelation(s);
    f.highShare = highBandShare(s, static_cast<int>(f.rate), trackTargets.highBandHz);
    // The phrase measure needs the length of a bar, which differs by track and so is looked up by
    // index.
    f.phrases = phraseStructure(s, static_cast<int>(f.rate), trackBarSeconds(index));
    f.endingDropDb = worstEndingDropDb(s, static_cast<int>(f.rate));
    return f;
}

class TrackTest : public ::testing::TestWithParam<int> {};

TEST_P(TrackTest, MeetsItsFigures) {
    Figures f = figuresOf(GetParam());
    const TrackTargets& t = trackTargets;
    // Stops here if the decode failed, since the remaining figures would all be zero and some of
    // them would pass.
    ASSERT_EQ(f.channels, 2) << "cannot decode " << trackFileName(GetParam());
    EXPECT_EQ(f.rate, sampleRate);
    EXPECT_GE(f.seconds, t.minSeconds);
    EXPECT_LE(f.seconds, t.maxSeconds);
    EXPECT_NEAR(f.lufs, t.loudnessLufs, t.loudnessToleranceLu);
    EXPECT_LE(f.truePeakDb, t.truePeakCeilingDb);
    EXPECT_EQ(f.clipped, 0);
    EXPECT_LT(std::fabs(f.dcLeft), t.maxDc);
    EXPECT_LT(std::fabs(f.dcRight), t.maxDc);
    // Bounded on both sides: two identical channels correlate at 1, which is plain mono, while a
    // low or negative value means channels that partly cancel when mixed together.
    EXPECT_GE(f.correlation, t.minCorrelation);
    EXPECT_LE(f.correlation, t.maxCorrelation);
    EXPECT_GE(f.highShare, t.minHighBandShare);
    EXPECT_GE(f.phrases.types, t.minPhraseTypes);
    EXPECT_LE(f.phrases.largestShare, t.maxPhraseShare);
    EXPECT_LE(f.endingDropDb, t.maxEndingDropDb);
}

INSTANTIATE_TEST_SUITE_P(Built, TrackTest, ::testing::Range(0, trackCount()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest wants unique parameter names of letters and digits, so
                             // the extension and the underscores are dropped: a file called
                             // one_two.ogg would give onetwo.
                             std::string name = trackFileName(info.param);
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '_');
                             return name;
                         });

TEST(TracksTest, AllSixAreEvenlyLoud) {
    // The starting values lie outside the range expected of a track, so the first one measured
    // replaces both. Tracks at -14.2 and -13.8 LUFS would then give a spread of 0.4.
    double quietest = 0.0, loudest = -100.0;
    for (int i = 0; i < trackCount(); ++i) {
        int channels = 0;
        long rate = 0;
        std::vector<float> pcm = testsupport::decodeFloat(
            std::string(GLASSWING_BUILD_DIR) + "/tracks/" + trackFileName(i), channels, rate);
        ASSERT_EQ(channels, 2) << "cannot decode " << trackFileName(i);
        double lufs = integratedLoudness(pcm, channels, static_cast<int>(rate));
        quietest = std::min(quietest, lufs);
        loudest = std::max(loudest, lufs);
    }
    // Checked apart from the figures of each track, because two tracks at opposite ends of the
    // allowed tolerance could differ by twice that tolerance.
    EXPECT_LE(loudest - quietest, trackTargets.loudnessSpreadLu);
}

} // namespace
