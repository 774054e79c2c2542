// The player's one stream into the fake device, sample by sample: tracks that end by themselves
// run into the next one opened ahead without a sample added or lost, whatever their formats,
// rates and channels; every track reaches the device as the libraries decode it (resampled by the
// player's own resampler where its rate is not the output's), times its gain; no sample clips;
// and the device is opened once for all of it.
#include "audio/TrackPlayer.h"
#include "platform/MessageBox.h"
#include "tests/support/FakeWaveDevice.h"
#include "tests/support/ModuleRender.h"
#include "tests/support/OggFiles.h"
#include "tests/support/PlayerReference.h"
#include "tests/support/TrackFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace audio;
using testsupport::FakeWaveDevice;

namespace {

constexpr std::size_t block = 8192; // bytes the driver asks for per buffer

// A loudness book for tests: a fixed gain for each file, or none (not measured yet) for the
// first `unknownAsks` questions about it.
class FixedGains final : public TrackGains {
  public:
    std::optional<float> gainFor(const std::string& path) override {
        std::lock_guard lock(mutex);
        auto it = gains.find(path);
        if (it == gains.end()) return std::nullopt;
        if (unknownAsks[path] > 0) {
            --unknownAsks[path];
            return std::nullopt;
        }
        return it->second;
    }
    std::mutex mutex;
    std::map<std::string, float> gains;
    std::map<std::string, int> unknownAsks;
};

struct Track {
    std::string path;
    std::vector<float> reference; // stereo at the output's rate, as the player sends it on
    float gain = 1;
};

class GaplessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setMessageBoxSink([](const std::string&, const std::string&) {});
        player.driver.output = &device;
        player.gains = &gains;
    }
    void TearDown() override {
        player.closeOutput();
        platform::setMessageBoxSink({});
    }
    Track ogg(const std::string& name, long rate, int channels, long frames, double pitch, float gain = 1) {
        const std::string path = dir.path(name);
        testsupport::writeTone(path, rate, channels, frames, false, pitch);
        gains.gains[path] = gain;
        return {path, testsupport::oggReference(path, player.outputRate), gain};
    }
    Track module(const std::string& name, const std::string& bytes, float gain = 1) {
        const std::string path = dir.path(name);
        testsupport::writeBytes(path, bytes);
        gains.gains[path] = gain;
        return {path, testsupport::renderModuleFloat(bytes, player.outputRate), gain};
    }
    std::string allWritten() {
        std::string out;
        for (const auto& d : device.writtenData()) out += d;
        return out;
    }
    // Plays `tracks` as the show has them played: the first opened, each next one opened ahead
    // once the one before it is heard, buffer by buffer until all of them and a ring of silence
    // have been written. `pauseAt`: a pause and its resume when that many bytes are written.
    std::string playThrough(const std::vector<Track>& tracks, std::size_t pauseAt = 0) {
        std::size_t total = 0;
        for (const Track& t : tracks) total += t.reference.size() * 2;
        const std::size_t base = device.writtenData().size();
        player.openTrack(tracks[0].path.c_str());
        EXPECT_TRUE(player.openFailure.empty()) << player.openFailure;
        std::size_t writes = base + 4;
        EXPECT_TRUE(device.waitForWrites(writes));
        std::size_t following = 1;
        if (tracks.size() > 1) player.prepareNext(tracks[1].path, "next");
        while ((writes - base) * block < total + 8 * block) {
            if (pauseAt > 0 && (writes - base) * block >= pauseAt) {
                player.toggleMute();
                player.toggleMute();
                pauseAt = 0;
            }
            if (!device.play(1) || !device.waitForWrites(++writes)) break;
            if (following < tracks.size() && player.heardPath() == tracks[following].path &&
                ++following < tracks.size())
                player.prepareNext(tracks[following].path, "next");
        }
        return allWritten();
    }
    // The tracks joined, as one stream through one output stage, and then silence.
    static ::testing::AssertionResult joinedExactly(const std::string& got,
                                                    const std::vector<Track>& tracks) {
        OutputStage stage(tables::waveOutDefaults.sampleRate);
        std::string expected;
        for (const Track& t : tracks) expected += testsupport::delivered(t.reference, t.gain, stage);
        if (got.size() < expected.size()) return ::testing::AssertionFailure() << "the stream is cut short";
        const auto differs = std::mismatch(expected.begin(), expected.end(), got.begin());
        if (differs.first != expected.end())
            return ::testing::AssertionFailure()
                   << "differs from frame " << (differs.first - expected.begin()) / 4 << " of "
                   << expected.size() / 4;
        if (got.find_first_not_of('\0', expected.size()) != std::string::npos)
            return ::testing::AssertionFailure() << "sound after the last track";
        return ::testing::AssertionSuccess();
    }

    testsupport::TempDir dir;
    FakeWaveDevice device;
    FixedGains gains;
    TrackPlayer player;
};

TEST_F(GaplessTest, NaturalEndsRunIntoTheNextTrackWithoutASampleAddedOrLost) {
    struct Case {
        const char* what;
        std::vector<Track> tracks;
        bool pausedBeforeTheEnd = false;
    };
    const Case cases[] = {
        {"Ogg to Ogg", {ogg("a.ogg", 44100, 2, 30000, 1.0), ogg("b.ogg", 44100, 2, 25000, 1.5)}},
        {"module to module",
         {module("a.mod", testsupport::protrackerModule(8, false)),
          module("b.mod", testsupport::protrackerModule(12, false))}},
        {"a module paused and resumed just before its end",
         {module("c.mod", testsupport::protrackerModule(8, false)), ogg("c.ogg", 44100, 2, 25000, 1.25)},
         true},
        {"44.1 kHz stereo, 22.05 kHz mono, 48 kHz stereo",
         {ogg("d.ogg", 44100, 2, 30000, 1.0), ogg("e.ogg", 22050, 1, 20000, 1.5),
          ogg("f.ogg", 48000, 2, 30000, 2.0)}},
        {"with their gains",
         {ogg("g.ogg", 44100, 2, 30000, 1.0, 0.5f), ogg("h.ogg", 22050, 2, 20000, 1.5, 1.25f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = device.writtenData().size();
        const std::size_t pauseAt = c.pausedBeforeTheEnd ? c.tracks[0].reference.size() * 2 - 2 * block : 0;
        const std::string got = playThrough(c.tracks, pauseAt).substr(before * block);
        EXPECT_TRUE(joinedExactly(got, c.tracks));
        player.stopTrack();
    }
    const std::vector<FakeWaveDevice::Call> calls = device.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), FakeWaveDevice::Call::Open), 1)
        << "the device was reopened";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), FakeWaveDevice::Call::Close), 0);
    EXPECT_EQ(device.lastFormat().samplesPerSec, static_cast<unsigned>(tables::waveOutDefaults.sampleRate));
    EXPECT_EQ(device.lastFormat().channels, 2);
}

TEST_F(GaplessTest, AtTheJoinTheEndIsReportedOnceAndThePositionAndLengthAreTheNextTracks) {
    const Track a = ogg("a.ogg", 44100, 2, 30000, 1.0), b = ogg("b.ogg", 22050, 1, 44100, 1.5);
    player.openTrack(a.path.c_str());
    ASSERT_TRUE(device.waitForWrites(4));
    player.prepareNext(b.path, "B");
    const std::int64_t lengthOfA = player.lengthMicroseconds;
    std::size_t writes = 4;
    while (player.heardPath() != b.path && writes < 40) {
        EXPECT_FALSE(player.trackFinished);
        ASSERT_TRUE(device.play(1));
        ASSERT_TRUE(device.waitForWrites(++writes));
    }
    ASSERT_EQ(player.heardPath(), b.path);
    // Heard once the device has played the buffer that holds A's last frame, and not before.
    const std::size_t buffersOfA = (a.reference.size() / 2 + 2047) / 2048;
    EXPECT_EQ(writes - 4, buffersOfA);
    EXPECT_TRUE(player.trackFinished);
    EXPECT_EQ(player.lengthMicroseconds, 2000000); // two seconds at 22.05 kHz
    EXPECT_NE(player.lengthMicroseconds, lengthOfA);
    EXPECT_LT(player.playedMicroseconds, 1000000 * 2048 / 44100); // within the buffer of the join
    EXPECT_TRUE(player.takeJoined(b.path));
    EXPECT_FALSE(player.takeJoined(b.path)) << "a join is taken once";
}

TEST_F(GaplessTest, AGainNotYetKnownAtTheOpenIsAskedAgainBeforeTheFirstSample) {
    Track a = ogg("late.ogg", 44100, 2, 20000, 1.0, 0.5f);
    gains.unknownAsks[a.path] = 1; // unknown when the track opens, known at its first fill
    EXPECT_TRUE(joinedExactly(playThrough({a}), {a}));
}

TEST_F(GaplessTest, WithAGainEverySampleIsTheDecodeTimesTheGainWithinOneStep) {
    struct Case {
        float gain;
        long rate;
    };
    for (const Case c : {Case{1.0f, 44100}, Case{0.5f, 44100}, Case{0.8f, 22050}, Case{1.3f, 44100}}) {
        SCOPED_TRACE(std::to_string(c.gain) + " at " + std::to_string(c.rate) + " Hz");
        const std::size_t before = device.writtenData().size();
        const Track t = ogg("gain" + std::to_string(c.rate) + std::to_string(c.gain) + ".ogg", c.rate, 2,
                            20000, 1.0, c.gain);
        const std::string got = playThrough({t}).substr(before * block);
        const std::string plain = testsupport::decodeAll(t.path);
        ASSERT_GE(got.size(), t.reference.size() * 2);
        int worst = 0;
        for (std::size_t i = 0; i < t.reference.size(); ++i) {
            std::int16_t sample;
            std::memcpy(&sample, got.data() + 2 * i, 2);
            worst = std::max(
                worst, std::abs(sample - static_cast<int>(std::lround(t.reference[i] * c.gain * 32768))));
        }
        EXPECT_LE(worst, 1);
        if (c.gain == 1.0f && c.rate == 44100) {
            EXPECT_EQ(got.compare(0, plain.size(), plain), 0) << "not bit-exact at gain 1";
        }
        player.stopTrack();
    }
}

// Real music whose float render goes past full scale: the limiter holds every sample under it.
TEST_F(GaplessTest, NoSampleClipsWhereTheRenderGoesPastFullScale) {
    const std::string loud = "/usr/share/games/pingus/data/music/pingus-1.it";
    const std::string bytes = testsupport::readBytes(loud);
    ASSERT_FALSE(bytes.empty()) << "pingus-data is not installed (scripts/setup.sh)";
    for (const float gain : {1.0f, 2.0f}) {
        SCOPED_TRACE(gain);
        const std::size_t before = device.writtenData().size();
        const Track t = module("loud" + std::to_string(gain) + ".it", bytes, gain);
        const long beyond = std::count_if(t.reference.begin(), t.reference.end(),
                                          [&](float s) { return std::fabs(s * gain) > 1.0f; });
        ASSERT_GT(beyond, 0) << "the render does not go past full scale";
        const std::string got = playThrough({t}).substr(before * block);
        ASSERT_GE(got.size(), t.reference.size() * 2);
        // A clipped sample: one past full scale that came out at full scale.
        long clipped = 0;
        for (std::size_t i = 0; i < t.reference.size(); ++i) {
            std::int16_t sample;
            std::memcpy(&sample, got.data() + 2 * i, 2);
            clipped += std::fabs(t.reference[i] * gain) > 1.0f && (sample == 32767 || sample == -32768);
        }
        EXPECT_EQ(clipped, 0) << beyond << " samples of the render go past full scale";
        EXPECT_TRUE(joinedExactly(got, {t}));
        player.stopTrack();
    }
}

// Each player owns what it plays: two at once, each into its own device, each counting its own.
TEST(TwoPlayersTest, PlayTwoDifferentFilesAtOnceEachCountingItsOwnPosition) {
    testsupport::TempDir dir;
    const std::string a = dir.path("a.ogg"), b = dir.path("b.ogg");
    testsupport::writeTone(a, 44100, 2, 60000, false, 1.0);
    testsupport::writeTone(b, 22050, 1, 30000, false, 2.0);
    FakeWaveDevice deviceA, deviceB;
    TrackPlayer playerA, playerB;
    playerA.driver.output = &deviceA;
    playerB.driver.output = &deviceB;
    playerA.openTrack(a.c_str());
    playerB.openTrack(b.c_str());
    ASSERT_TRUE(deviceA.waitForWrites(4) && deviceB.waitForWrites(4));
    ASSERT_TRUE(deviceA.play(4) && deviceA.waitForWrites(8));
    ASSERT_TRUE(deviceA.play(4) && deviceA.waitForWrites(12));
    ASSERT_TRUE(deviceB.play(4) && deviceB.waitForWrites(8));
    // Played: eight buffers of A, four of B, of 2048 frames at the output's rate.
    auto buffers = [](int n) { return n * 2048 * 1000000LL / 44100; };
    EXPECT_EQ(playerA.playedMicroseconds, buffers(8));
    EXPECT_EQ(playerB.playedMicroseconds, buffers(4));
    ASSERT_TRUE(deviceB.play(4) && deviceB.waitForWrites(12));
    EXPECT_EQ(playerB.playedMicroseconds, buffers(8));
    EXPECT_EQ(playerA.playedMicroseconds, buffers(8));
    playerA.stopTrack();
    playerB.stopTrack();
    auto written = [](FakeWaveDevice& device) {
        std::string out;
        for (const auto& d : device.writtenData()) out += d;
        return out;
    };
    audio::OutputStage stageA(44100), stageB(44100);
    const std::string expectA = testsupport::delivered(testsupport::oggReference(a, 44100), 1, stageA);
    const std::string expectB = testsupport::delivered(testsupport::oggReference(b, 44100), 1, stageB);
    EXPECT_EQ(written(deviceA), expectA.substr(0, 12 * block));
    EXPECT_EQ(written(deviceB), expectB.substr(0, 12 * block));
    EXPECT_EQ(playerA.heardPath(), a);
    EXPECT_EQ(playerB.heardPath(), b);
}

} // namespace
