// The level each track is heard at, from the loudness book as the player asks it: small Ogg files
// at known levels (quiet, loud, mono, quiet with loud bursts whose true peak rules), measured by
// the book, played at the gain it gives (their libvorbisfile decode times it) and measured again
// as heard. Each lands at the disk's target within a tenth of a LU, unless its true peak would
// pass the ceiling; album mode moves the disk as a whole; "off" plays everything at exactly 1.
#include "loudness/LoudnessBook.h"
#include "tables/LoudnessTable.h"
#include "tests/support/LevelFiles.h"
#include "tests/support/OggFiles.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

const tables::LoudnessLimits& limits = tables::loudnessLimits;
constexpr double withinLu = 0.1;    // the heard loudness from the target
constexpr double peakSlackDb = 0.1; // the heard true peak over the ceiling (the decodes differ)

enum class Heard {
    AtTarget,     // each track at the target, under the ceiling
    HeldByPeak,   // each track's true peak at the ceiling, the track quieter than the target
    DiskAtTarget, // one gain for all; the tracks together at the target, their differences kept
    AsDecoded,    // every gain exactly 1
};

struct Fixture {
    const char* name;
    int channels;
    double amplitude, burst;
};

struct Case {
    const char* name;
    std::vector<Fixture> tracks;
    disk::LoudnessMode mode;
    double targetLufs;
    Heard heard;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

const Fixture quiet{"quiet.ogg", 2, 0.03, 0.0};
const Fixture middling{"middling.ogg", 2, 0.1, 0.0};
const Fixture loud{"loud.ogg", 2, 0.9, 0.0};
const Fixture mono{"mono.ogg", 1, 0.05, 0.0};
const Fixture peaky{"peaky.ogg", 2, 0.02, 0.6};

const Case cases[] = {
    {"QuietTrackIsRaised", {quiet}, disk::LoudnessMode::Track, limits.defaultTargetLufs, Heard::AtTarget},
    {"LoudTrackIsLowered", {loud}, disk::LoudnessMode::Track, limits.defaultTargetLufs, Heard::AtTarget},
    {"MonoTrackAsHeardOnBothSpeakers",
     {mono},
     disk::LoudnessMode::Track,
     limits.defaultTargetLufs,
     Heard::AtTarget},
    {"PeakLimitedTrackStaysQuieter",
     {peaky},
     disk::LoudnessMode::Track,
     limits.defaultTargetLufs,
     Heard::HeldByPeak},
    {"CustomTarget", {quiet, loud}, disk::LoudnessMode::Track, -20.0, Heard::AtTarget},
    {"AlbumMovesTheDiskAsAWhole",
     {quiet, middling},
     disk::LoudnessMode::Album,
     limits.defaultTargetLufs,
     Heard::DiskAtTarget},
    {"OffPlaysAsDecoded",
     {quiet, loud, peaky},
     disk::LoudnessMode::Off,
     limits.defaultTargetLufs,
     Heard::AsDecoded},
};

class LevellingTest : public ::testing::TestWithParam<Case> {
  protected:
    testsupport::TempDir folder, cache;
};

TEST_P(LevellingTest, EachTrackIsHeardAtTheLevelItsDiskAsks) {
    const Case& c = GetParam();
    disk::Disk disk;
    disk.folder = folder.path("");
    disk.loudness = c.mode;
    disk.targetLufs = c.targetLufs;
    for (const Fixture& f : c.tracks) {
        testsupport::writeLevelTone(folder.path(f.name), f.channels, 4.0, f.amplitude, f.burst);
        disk.tracks.push_back({f.name, folder.path(f.name), "T", {}, 1});
    }
    loudness::LoudnessBook book(cache.path(""), false);
    book.setDisk(disk);
    book.measureAll();

    std::vector<float> gains;
    std::vector<loudness::Figures> heard, asDecoded;
    for (const disk::Track& track : disk.tracks) {
        const std::optional<float> gain = book.gainFor(track.path.string());
        ASSERT_TRUE(gain.has_value()) << track.file << " has no gain after it was measured";
        gains.push_back(*gain);
        heard.push_back(testsupport::heardAt(track.path.string(), *gain));
        asDecoded.push_back(testsupport::heardAt(track.path.string(), 1.0f));
    }
    for (std::size_t i = 0; i < gains.size(); ++i) {
        SCOPED_TRACE(c.tracks[i].name);
        switch (c.heard) {
        case Heard::AtTarget:
            EXPECT_NEAR(heard[i].integratedLufs, c.targetLufs, withinLu);
            EXPECT_LE(heard[i].truePeakDb, limits.truePeakCeilingDb + peakSlackDb);
            break;
        case Heard::HeldByPeak:
            EXPECT_NEAR(heard[i].truePeakDb, limits.truePeakCeilingDb, peakSlackDb);
            EXPECT_LT(heard[i].integratedLufs, c.targetLufs - 1.0);
            EXPECT_GT(gains[i], 1.0f); // raised as far as the peak allows
            break;
        case Heard::DiskAtTarget:
            EXPECT_EQ(gains[i], gains[0]);
            EXPECT_NEAR(heard[i].integratedLufs - heard[0].integratedLufs,
                        asDecoded[i].integratedLufs - asDecoded[0].integratedLufs, withinLu);
            break;
        case Heard::AsDecoded:
            EXPECT_EQ(gains[i], 1.0f);
            break;
        }
    }
    if (c.heard == Heard::DiskAtTarget) {
        // The two tracks heard one after the other, as one programme.
        int channels = 0;
        long rate = 0;
        std::vector<float> both;
        for (const disk::Track& track : disk.tracks) {
            const std::vector<float> decoded = testsupport::decodeFloat(track.path.string(), channels, rate);
            both.insert(both.end(), decoded.begin(), decoded.end());
        }
        EXPECT_NEAR(testsupport::heardAt(both, channels, rate, gains[0]).integratedLufs, c.targetLufs,
                    withinLu);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LevellingTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The rule itself at its edges: silence plays as it is, a track a hair from the target too.
TEST(GainRuleTest, SilenceAndTracksAtTheTargetPlayAsTheyAre) {
    const double target = limits.defaultTargetLufs;
    EXPECT_EQ(loudness::gainDb({-HUGE_VAL, -HUGE_VAL}, target), 0.0);
    EXPECT_EQ(loudness::gainDb({target - limits.atTargetWithinLu / 2, -10.0}, target), 0.0);
    EXPECT_EQ(loudness::gainFactor(0.0), 1.0f);
    // At the target but peaking over the ceiling: lowered to it all the same.
    EXPECT_DOUBLE_EQ(loudness::gainDb({target, limits.truePeakCeilingDb + 2.0}, target), -2.0);
}

} // namespace

namespace {

// The tests' tone fixtures (OggFiles.h) sit at the target, at any rate, channel count and pitch,
// so that the musicdisk plays them as decoded and the tests can compare what it plays sample for
// sample.
TEST(LevellingTest, TheTestsToneFixturesPlayAsDecoded) {
    struct Tone {
        long rate;
        int channels;
        double pitch;
    };
    const Tone tones[] = {{44100, 2, 1.0}, {44100, 2, 1.5}, {44100, 2, 2.75},
                          {22050, 1, 1.0}, {48000, 2, 2.0}, {8000, 1, 1.0}};
    testsupport::TempDir folder, cache;
    disk::Disk disk;
    disk.folder = folder.path("");
    for (const Tone& t : tones) {
        const std::string name = std::to_string(t.rate) + "-" + std::to_string(t.channels) + "-" +
                                 std::to_string(t.pitch) + ".ogg";
        testsupport::writeTone(folder.path(name), t.rate, t.channels, 2 * t.rate, false, t.pitch);
        disk.tracks.push_back({name, folder.path(name), "T", {}, 1});
    }
    loudness::LoudnessBook book(cache.path(""), false);
    book.setDisk(disk);
    book.measureAll();
    for (const disk::Track& track : disk.tracks) {
        const loudness::LoudnessBook::Report report = book.reportFor(track.path.string());
        EXPECT_EQ(book.gainFor(track.path.string()), 1.0f)
            << track.file << ": " << (report.figures ? report.figures->integratedLufs : 0.0) << " LUFS "
            << report.failure;
    }
}

} // namespace
