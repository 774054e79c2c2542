// The six built tracks as a listener gets them: each decoded from the build's tracks/ with
// libvorbisfile and measured (length, loudness, true peak, clipping, DC, stereo width,
// brightness and how it falls off to the top octave, sub rumble, phrase structure, ending)
// against the figures the generator is held to; and side by side, so that no two share the
// shape of their loudness over the piece or the accents of their groove.
#include "tests/support/OggFiles.h"
#include "tools/trackgen/Likeness.h"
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

struct Figures {
    double seconds = 0.0, lufs = 0.0, truePeakDb = 0.0, dcLeft = 0.0, dcRight = 0.0, correlation = 0.0,
           highShare = 0.0, topOctaveFallDb = 0.0, subShare = 0.0, endingDropDb = 0.0;
    long clipped = 0;
    int channels = 0;
    long rate = 0;
    PhraseStructure phrases;
};

std::vector<float> decoded(int index, int& channels, long& rate) {
    return testsupport::decodeFloat(std::string(GLASSWING_BUILD_DIR) + "/tracks/" + trackFileName(index),
                                    channels, rate);
}

Figures figuresOf(int index) {
    Figures f;
    std::vector<float> pcm = decoded(index, f.channels, f.rate);
    if (pcm.empty() || f.channels != 2) return f;
    std::span<const float> s(pcm);
    f.seconds = static_cast<double>(pcm.size()) / 2.0 / static_cast<double>(f.rate);
    f.lufs = integratedLoudness(s, 2, static_cast<int>(f.rate));
    f.truePeakDb = truePeakDb(s, 2);
    f.clipped =
        std::count_if(pcm.begin(), pcm.end(), [](float v) { return std::fabs(v) >= 32767.f / 32768.f; });
    f.dcLeft = channelMean(s, 0);
    f.dcRight = channelMean(s, 1);
    f.correlation = stereoCorrelation(s);
    const TrackTargets& t = trackTargets;
    const double edges[] = {0.0, t.subHz, t.highBandHz, t.topOctaveHz, 2.0 * t.topOctaveHz, 1e9};
    std::vector<double> bands = bandShares(s, static_cast<int>(f.rate), edges);
    f.subShare = bands[0];
    f.highShare = bands[2] + bands[3] + bands[4];
    f.topOctaveFallDb = 10.0 * std::log10(bands[2] / std::max(bands[3], 1e-12));
    f.phrases = phraseStructure(s, static_cast<int>(f.rate), trackBarSeconds(index));
    f.endingDropDb = worstEndingDropDb(s, static_cast<int>(f.rate));
    return f;
}

class TrackTest : public ::testing::TestWithParam<int> {};

TEST_P(TrackTest, MeetsItsFigures) {
    Figures f = figuresOf(GetParam());
    const TrackTargets& t = trackTargets;
    ASSERT_EQ(f.channels, 2) << "cannot decode " << trackFileName(GetParam());
    EXPECT_EQ(f.rate, sampleRate);
    EXPECT_GE(f.seconds, t.minSeconds);
    EXPECT_LE(f.seconds, t.maxSeconds);
    EXPECT_NEAR(f.lufs, t.loudnessLufs, t.loudnessToleranceLu);
    EXPECT_LE(f.truePeakDb, t.truePeakCeilingDb);
    EXPECT_EQ(f.clipped, 0);
    EXPECT_LT(std::fabs(f.dcLeft), t.maxDc);
    EXPECT_LT(std::fabs(f.dcRight), t.maxDc);
    EXPECT_GE(f.correlation, t.minCorrelation);
    EXPECT_LE(f.correlation, t.maxCorrelation);
    EXPECT_GE(f.highShare, t.minHighBandShare);
    EXPECT_LE(f.highShare, t.maxHighBandShare);
    EXPECT_GE(f.topOctaveFallDb, t.minTopOctaveFallDb);
    EXPECT_LE(f.subShare, t.maxSubShare);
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

// What the comparisons between the pieces need of each: its loudness, the shape of its loudness
// over the piece (stretched to a common length) and its groove's accents.
struct Portrait {
    double lufs = 0.0;
    std::vector<double> envelope;
    AccentProfile accents{};
};

const std::vector<Portrait>& portraits() {
    static const std::vector<Portrait> all = [] {
        std::vector<Portrait> p;
        for (int i = 0; i < trackCount(); ++i) {
            int channels = 0;
            long rate = 0;
            std::vector<float> pcm = decoded(i, channels, rate);
            Portrait one;
            if (channels == 2) {
                int r = static_cast<int>(rate);
                one.lufs = integratedLoudness(pcm, 2, r);
                one.envelope = stretched(loudnessEnvelope(pcm, 2, r, trackTargets.envelopeSeconds),
                                         trackTargets.envelopePoints);
                one.accents = accentProfile(pcm, r, trackBarSeconds(i), trackBodySeconds(i));
            }
            p.push_back(std::move(one));
        }
        return p;
    }();
    return all;
}

TEST(TracksTest, AllSixAreEvenlyLoud) {
    double quietest = 0.0, loudest = -100.0;
    for (const Portrait& p : portraits()) {
        ASSERT_FALSE(p.envelope.empty()) << "a track cannot be decoded";
        quietest = std::min(quietest, p.lufs);
        loudest = std::max(loudest, p.lufs);
    }
    EXPECT_LE(loudest - quietest, trackTargets.loudnessSpreadLu);
}

// Each pair of pieces: their loudness over the piece (their forms) and their grooves' accents
// go their own ways.
TEST(TracksTest, NoTwoShareAFormOrAGroove) {
    const std::vector<Portrait>& p = portraits();
    for (int a = 0; a < trackCount(); ++a)
        for (int b = a + 1; b < trackCount(); ++b) {
            const Portrait &x = p[static_cast<size_t>(a)], &y = p[static_cast<size_t>(b)];
            ASSERT_FALSE(x.envelope.empty() || y.envelope.empty()) << "a track cannot be decoded";
            std::string pair = trackFileName(a) + " and " + trackFileName(b);
            EXPECT_LT(correlation(x.envelope, y.envelope), trackTargets.maxEnvelopeCorrelation) << pair;
            EXPECT_LT(correlation(x.accents, y.accents), trackTargets.maxAccentCorrelation) << pair;
        }
}

} // namespace
