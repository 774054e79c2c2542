// A disk heard through a private PulseAudio server as an album is heard: the musicdisk is left to
// play its tracks to their ends, and the sink must receive the tracks joined, sample for sample,
// with not a frame of silence between them: Ogg Vorbis into Ogg Vorbis, 44.1 kHz stereo into
// 22.05 kHz mono into 48 kHz stereo (as the player's own resampler brings them to the one output
// rate), into a tracker module and into another; also when a module is paused and resumed just
// before its end. The server sees one stream all along, and no sample is clipped.
#include "tests/e2e/Musicdisk.h"
#include "tests/support/ModuleRender.h"
#include "tests/support/PlayerReference.h"
#include "tests/support/PulseServer.h"
#include "tests/support/SinkCapture.h"
#include "tests/support/TrackFiles.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testsupport::bytesOf;
using testsupport::captureFormat;
using testsupport::frameBytes;

namespace e2e {
namespace {

constexpr std::chrono::milliseconds heardWithin = 60s; // a generous deadline on a loaded machine
// A stretch of silent frames this long or longer is a gap (a tone crosses zero in single frames).
constexpr std::size_t gapFrames = 10;

struct DiskTrack {
    std::string file, title;
    long rate = 0; // an Ogg tone at this rate and `channels`, or a module of `rows` rows
    int channels = 0;
    int rows = 0;
    int volume = 64; // the module's sample volume (0 to 64), so that two modules differ
};

// The test module of `rows` rows with its one sample at `volume`.
std::string moduleOf(int rows, int volume) {
    std::string bytes = testsupport::protrackerModule(rows, false);
    constexpr std::size_t sampleVolumeAt = 20 + 25; // the first sample header's volume byte
    bytes[sampleVolumeAt] = static_cast<char>(volume);
    return bytes;
}

class GaplessServerTest : public MusicdiskTest {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // Heard in real time through a sound server: an instrumented build decodes too slowly.
        GTEST_SKIP() << "real-time sound server tests do not run in sanitizer builds";
#endif
        ASSERT_TRUE(pulse.ok()) << "the private PulseAudio server did not start";
        fs::create_directories(folder);
        if (const char* other = std::getenv("MEASURE_BINARY")) binary = other;
    }

    // Writes the disk and returns the tracks as the sink should receive them, joined.
    std::string makeDisk(const std::vector<DiskTrack>& tracks) {
        std::ostringstream manifest;
        // Played as decoded (no levelling): the joins are heard against the decodes themselves.
        manifest << "title = \"Joined\"\nauthor = \"Tests\"\nloudness = \"off\"\n"
                 << "scroller = \"ONE TRACK INTO THE NEXT.   \"\n";
        audio::OutputStage stage(captureFormat.rate);
        std::string joined;
        double pitch = 1.0;
        for (const DiskTrack& t : tracks) {
            const std::string path = (folder / t.file).string();
            std::vector<float> reference;
            if (t.rows > 0) {
                const std::string bytes = moduleOf(t.rows, t.volume);
                testsupport::writeBytes(path, bytes);
                reference = testsupport::renderModuleFloat(bytes, captureFormat.rate);
            } else {
                testsupport::writeTone(path, t.rate, t.channels, 2 * t.rate, false, pitch += 0.25);
                reference = testsupport::oggReference(path, captureFormat.rate);
            }
            joins.push_back(joined.size() / frameBytes);
            joined += testsupport::delivered(reference, 1.0f, stage);
            manifest << "\n[[tracks]]\nfile = \"" << t.file << "\"\ntitle = \"" << t.title
                     << "\"\ndescription = [\"A TEST TRACK\"]\n";
        }
        joins.erase(joins.begin());
        std::ofstream(folder / "disk.toml") << manifest.str();
        return joined;
    }
    // `promptRecorder` false: the recorder leaves the latency to the server, as a desktop's level
    // meter does, and the sink then renders far ahead whenever no stream holds it: a new stream
    // at a change of rate would have to wait that out.
    void start(bool promptRecorder = true) {
        pulse.startRecording(promptRecorder);
        ASSERT_TRUE(eventually([&] { return !pulse.recorded().empty(); }, heardWithin))
            << "parec records nothing";
        auto env = pulse.clientEnvironment();
        env["SDL_AUDIODRIVER"] = "pulseaudio";
        workDir = work.path("");
        windowTitle = "Joined";
        launch(env, {folder.string()});
    }
    // Waits until `piece` has reached the sink, noting every sink input the server shows meanwhile.
    bool captured(const std::string& piece) {
        return eventually(
            [&] {
                noteSinkInputs();
                return pulse.recorded().find(piece) != std::string::npos;
            },
            heardWithin);
    }
    void noteSinkInputs() {
        std::istringstream lines(pulse.pactl({"list", "short", "sink-inputs"}));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) sinkInputs.insert(line.substr(0, line.find('\t')));
    }
    // Every stretch of silence of `gapFrames` or more in capture bytes [from, to), in ms.
    static std::string gaps(const std::string& capture, std::size_t from, std::size_t to) {
        std::string out;
        std::size_t run = 0;
        for (std::size_t at = from - from % frameBytes; at + frameBytes <= std::min(to, capture.size());
             at += frameBytes) {
            if (testsupport::zeroFrame(capture, at)) {
                ++run;
                continue;
            }
            if (run >= gapFrames)
                out += " " + std::to_string(1000.0 * static_cast<double>(run) / captureFormat.rate);
            run = 0;
        }
        return out;
    }
    // Samples at full scale in the capture.
    static long clippedSamples(const std::string& capture) {
        long n = 0;
        for (std::size_t i = 0; i + 1 < capture.size(); i += 2) {
            std::int16_t s;
            std::memcpy(&s, capture.data() + i, 2);
            n += s == 32767 || s == -32768;
        }
        return n;
    }
    // Follows `joined` through the capture: every frame of it in order, not one added.
    void expectJoinedExactly(const std::string& capture, const std::string& joined) {
        const testsupport::Followed f = testsupport::follow(capture, joined);
        if (const char* keep = std::getenv("GLASSWING_KEEP_CAPTURE")) {
            std::ofstream(keep, std::ios::binary) << capture;
            std::ofstream(std::string(keep) + ".ref", std::ios::binary) << joined;
        }
        ASSERT_TRUE(f.whole) << f.why << "\n" << musicdisk->stderrText();
        EXPECT_EQ(f.dropouts, 0) << "the server dropped sound: the comparison does not hold";
        EXPECT_EQ((f.end - f.begin) / frameBytes,
                  (joined.size() - bytesOf(testsupport::trackLead)) / frameBytes)
            << "frames were added between the tracks";
    }

    testsupport::PulseServer pulse;
    testsupport::TempDir work;
    const fs::path folder = work.path("joined");
    std::vector<std::size_t> joins; // the frame of the joined tracks where each next one starts
    std::set<std::string> sinkInputs;
};

TEST_F(GaplessServerTest, NaturalEndsReachTheSinkJoinedSampleForSampleInOneStream) {
    const std::string joined = makeDisk({{"a.ogg", "OGG A", 44100, 2},
                                         {"b.ogg", "OGG B", 44100, 2},
                                         {"mono.ogg", "MONO", 22050, 1},
                                         {"high.ogg", "HIGH", 48000, 2},
                                         {"one.mod", "MODULE ONE", 0, 0, 24},
                                         {"two.mod", "MODULE TWO", 0, 0, 16, 40}});
    start(false);
    // The tones have no silence of their own: what silence the sink receives among them, before
    // the first module (whose opening is looked for; tracker music repeats itself), is a gap.
    const std::string firstTone = joined.substr(bytesOf(100ms), 4096);
    const std::string firstModule = joined.substr(joins[3] * frameBytes + bytesOf(100ms), 4096);
    ASSERT_TRUE(captured(firstTone)) << "the first track was not heard\n" << musicdisk->stderrText();
    ASSERT_TRUE(captured(firstModule)) << "the first module was not heard\n" << musicdisk->stderrText();
    const std::size_t begin = pulse.recorded().find(firstTone);
    ASSERT_TRUE(eventually(
        [&] {
            noteSinkInputs();
            return pulse.recorded().size() > begin + joined.size() + bytesOf(1s);
        },
        heardWithin));
    const std::string capture = pulse.recorded();
    const std::string silences = gaps(capture, begin, capture.find(firstModule));
    std::printf("silences among the tones, at their joins:%s ms\n",
                silences.empty() ? " none" : silences.c_str());
    RecordProperty("gaps_ms", silences.empty() ? "none" : silences);
    EXPECT_EQ(silences, "") << "silence at the joins";
    expectJoinedExactly(capture, joined);
    EXPECT_EQ(sinkInputs.size(), 1u) << "the server saw more than one stream";
    EXPECT_EQ(clippedSamples(capture), 0);
}

TEST_F(GaplessServerTest, AModulePausedAndResumedJustBeforeItsEndRunsIntoTheNextSampleForSample) {
    const std::string joined =
        makeDisk({{"one.mod", "MODULE ONE", 0, 0, 32}, {"two.mod", "MODULE TWO", 0, 0, 16, 40}});
    const std::size_t length = joins[0] * frameBytes;
    start();
    // Tracker music repeats itself: where the first module is, its opening's first appearance
    // says; where its end is, the time since.
    ASSERT_TRUE(captured(joined.substr(bytesOf(100ms), 4096))) << musicdisk->stderrText();
    const std::size_t begin = pulse.recorded().find(joined.substr(bytesOf(100ms), 4096)) - bytesOf(100ms);
    auto reached = [&](std::size_t at) {
        return eventually([&] { return pulse.recorded().size() > at; }, heardWithin);
    };
    // A second and a half before the end: Space, and once the pause is heard, Space again.
    ASSERT_TRUE(reached(begin + length - bytesOf(1500ms)));
    key("space");
    ASSERT_TRUE(eventually(
        [&] {
            noteSinkInputs();
            const std::string c = pulse.recorded();
            return c.size() > bytesOf(300ms) &&
                   testsupport::silent(c, c.size() - bytesOf(300ms), bytesOf(300ms));
        },
        heardWithin))
        << "the pause was not heard";
    const std::size_t resumedAt = pulse.recorded().size();
    key("space");
    // From half a second before the end to a second into the next module, every sample.
    const std::string around = joined.substr(length - bytesOf(500ms), bytesOf(1500ms));
    ASSERT_TRUE(reached(resumedAt + bytesOf(3s)));
    noteSinkInputs();
    const std::string capture = pulse.recorded();
    if (const char* keep = std::getenv("GLASSWING_KEEP_CAPTURE")) {
        std::ofstream(keep, std::ios::binary) << capture;
        std::ofstream(std::string(keep) + ".ref", std::ios::binary) << around;
    }
    EXPECT_NE(capture.find(around), std::string::npos) << "the join is not the two modules sample for sample";
    EXPECT_EQ(sinkInputs.size(), 1u) << "the server saw more than one stream";
    EXPECT_EQ(clippedSamples(capture), 0);
}

} // namespace
} // namespace e2e
