// A disk whose tracks lie 14 LU apart, heard through a private PulseAudio server: two steady
// chords, one quiet and one loud, and a built-in piece beside a copy of it made 10 LU quieter.
// The musicdisk measures them in the background while the first plays; stepped through, every
// track reaches the sink at the disk's loudness (within 1 LU of the target, as libebur128
// measures the sink's capture), the two copies of the piece alike, no true peak over the ceiling
// and no sample clipped. The first track, not measured yet when it started, is level from its
// next play on.
#include "loudness/FiguresCache.h"
#include "loudness/Meter.h"
#include "tables/LoudnessTable.h"
#include "tests/e2e/Musicdisk.h"
#include "tests/support/LevelFiles.h"
#include "tests/support/PulseServer.h"
#include "tests/support/SinkCapture.h"

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace e2e {
namespace {

const tables::LoudnessLimits& limits = tables::loudnessLimits;
constexpr double withinLu = 1.0;
constexpr std::chrono::milliseconds settle = 1s, measured = 4s; // of each track, after its switch
constexpr std::chrono::milliseconds heardWithin = 30s;

const std::string diskTitle = "Levelled";
const std::string manifest = "title = \"" + diskTitle + "\"\n" + R"(
[[tracks]]
file = "quiet.ogg"
title = "QUIET"

[[tracks]]
file = "loud.ogg"
title = "LOUD"

[[tracks]]
file = "vesper-quiet.ogg"
title = "VESPER DOWN"

[[tracks]]
file = "vesper.ogg"
title = "VESPER"
)";
const char* const titles[] = {"QUIET", "LOUD", "VESPER DOWN", "VESPER"};

loudness::Figures measure(const std::string& capture, std::size_t from, std::size_t to) {
    std::vector<std::int16_t> frames((to - from) / sizeof(std::int16_t));
    std::memcpy(frames.data(), capture.data() + from, frames.size() * sizeof(std::int16_t));
    loudness::Meter meter(testsupport::captureFormat.channels, testsupport::captureFormat.rate);
    meter.add(frames.data(), static_cast<long>(frames.size()) / testsupport::captureFormat.channels);
    return {meter.integratedLufs(), meter.truePeakDb()};
}

std::size_t clippedSamples(const std::string& capture) {
    std::size_t clipped = 0;
    for (std::size_t at = 0; at + 1 < capture.size(); at += 2) {
        std::int16_t s;
        std::memcpy(&s, capture.data() + at, 2);
        clipped += s == INT16_MAX || s == INT16_MIN;
    }
    return clipped;
}

class LevelledDiskTest : public MusicdiskTest {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "real-time sound server tests do not run in sanitizer builds";
#endif
        fs::create_directories(folder);
        testsupport::writeLevelTone((folder / "quiet.ogg").string(), 2, 30.0, 0.1);
        testsupport::writeLevelTone((folder / "loud.ogg").string(), 2, 30.0, 0.5);
        const std::string piece = std::string(GLASSWING_BUILD_DIR) + "/tracks/vesper.ogg";
        fs::copy_file(piece, folder / "vesper.ogg");
        ASSERT_TRUE(testsupport::writeScaledCopy(piece, (folder / "vesper-quiet.ogg").string(), -10.0));
        std::ofstream(folder / "disk.toml") << manifest;
        ASSERT_TRUE(pulse.ok()) << "the private PulseAudio server did not start";
    }

    bool playing(const std::string& title) {
        return pulse.pactl({"list", "sink-inputs"}).find("media.name = \"" + title + "\"") !=
               std::string::npos;
    }
    // The loudness at the sink of the track `title`, switched to at capture byte `from`.
    loudness::Figures heard(const std::string& title, std::size_t from) {
        const std::size_t begin = from + testsupport::bytesOf(settle),
                          end = begin + testsupport::bytesOf(measured);
        EXPECT_TRUE(eventually([&] { return playing(title); }, heardWithin)) << title << " was not played";
        EXPECT_TRUE(eventually([&] { return pulse.recorded().size() >= end; }, heardWithin))
            << "the sink stopped receiving";
        return measure(pulse.recorded(), begin, end);
    }

    testsupport::TempDir work;
    const fs::path folder = work.path("levelled");
    testsupport::PulseServer pulse;
};

TEST_F(LevelledDiskTest, EveryTrackReachesTheSinkAtTheDisksLoudness) {
    pulse.startRecording();
    ASSERT_TRUE(eventually([&] { return !pulse.recorded().empty(); }, heardWithin))
        << "parec records nothing";
    auto env = pulse.clientEnvironment();
    env["SDL_AUDIODRIVER"] = "pulseaudio";
    workDir = work.path("");
    windowTitle = diskTitle;
    launch(env, {folder.string()});
    ASSERT_TRUE(eventually([&] { return playing(titles[0]); }, heardWithin)) << musicdisk->stderrText();

    // The disk's tracks are measured ahead, in the background, while the first one plays.
    const std::string cacheFile =
        (fs::path(configHome) / "cache/glasswing" / tables::loudnessCacheLimits.cacheFileName).string();
    ASSERT_TRUE(eventually(
        [&] {
            std::vector<loudness::FiledFigures> entries;
            std::string reason;
            return loudness::readFiguresFile(cacheFile, entries, reason) &&
                   entries.size() == std::size(titles);
        },
        heardWithin))
        << "the tracks were not all measured\n"
        << musicdisk->stderrText();

    std::vector<loudness::Figures> levels;
    for (int step = 1; step <= static_cast<int>(std::size(titles)); ++step) {
        const char* title = titles[step % std::size(titles)]; // at the end the list wraps to the first
        SCOPED_TRACE(title);
        const std::size_t from = pulse.recorded().size();
        key("Down");
        levels.push_back(heard(title, from));
        EXPECT_NEAR(levels.back().integratedLufs, limits.defaultTargetLufs, withinLu);
        EXPECT_LE(levels.back().truePeakDb, limits.truePeakCeilingDb);
    }
    // The piece and its copy 10 LU down sound alike.
    EXPECT_NEAR(levels[1].integratedLufs, levels[2].integratedLufs, withinLu / 2);
    EXPECT_EQ(clippedSamples(pulse.recorded()), 0u);
}

} // namespace
} // namespace e2e
