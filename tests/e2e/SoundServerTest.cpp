// What a listener hears through a real sound server: the musicdisk plays into a private
// PulseAudio whose null sink `parec` records, across the device re-opens of track changes. The
// tests make their own short tracks (each row at its own pitch) in a tracks/ folder of a working
// directory of their own, and compare the capture with a plain decode of each file, as
// SinkCapture.h follows a track (the musicdisk plays through PulseAudio straight, whose stream
// corks while paused).
#include "pcm/PcmFade.h"
#include "tests/e2e/Musicdisk.h"
#include "tests/support/BuiltInTracks.h"
#include "tests/support/PulseServer.h"
#include "tests/support/SinkCapture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;
using testsupport::captureFormat;

namespace e2e {
namespace {

using testsupport::bytesOf;
using testsupport::follow;
using testsupport::Followed;
using testsupport::frameBytes;
using testsupport::silent;
using testsupport::trackLead;
using testsupport::zeroFrame;

// How long a sound may take to reach the capture: a server and a recorder on a loaded machine are
// given twice the usual deadline.
constexpr std::chrono::milliseconds heardWithin = 20s;

std::vector<std::int16_t> samplesOf(const std::string& bytes, std::size_t from, std::size_t frames) {
    std::vector<std::int16_t> out(frames * captureFormat.channels);
    std::memcpy(out.data(), bytes.data() + from, out.size() * 2);
    return out;
}

// The largest step from one sample to the next of one channel.
int largestStep(const std::vector<std::int16_t>& s) {
    int largest = 0;
    for (std::size_t i = captureFormat.channels; i < s.size(); ++i)
        largest = std::max(largest, std::abs(s[i] - s[i - captureFormat.channels]));
    return largest;
}

// `frames` frames of `track` from frame `first`, ramped as the device ramps them.
std::string ramped(const std::string& track, std::size_t first, platform::FadeDirection direction) {
    const int frames = platform::fadeFrames(captureFormat.rate);
    auto s = samplesOf(track, first * frameBytes, static_cast<std::size_t>(frames));
    platform::applyFade(s.data(), frames, captureFormat.channels, 0, frames, direction);
    return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2);
}

class SoundServerTest : public MusicdiskTest {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // These tests hear the musicdisk in real time through a sound server; an instrumented
        // build decodes too slowly for that, and its threads are checked by the other tests.
        GTEST_SKIP() << "real-time sound server tests do not run in sanitizer builds";
#endif
        ASSERT_TRUE(pulse.ok()) << "the private PulseAudio server did not start";
        std::filesystem::create_directories(work.path("tracks"));
    }
    // Writes row `row`'s track, `seconds` long, and returns its decode.
    std::string writeRow(int row, double seconds) {
        std::string path = work.path(testsupport::builtInTracks()[row].file);
        testsupport::writeTone(path, captureFormat.rate, captureFormat.channels,
                               static_cast<long>(seconds * captureFormat.rate), false, 1.0 + 0.25 * row);
        return testsupport::decodeAll(path);
    }
    void start(bool promptRecorder = true) {
        pulse.startRecording(promptRecorder);
        ASSERT_TRUE(eventually([&] { return !pulse.recorded().empty(); }, heardWithin))
            << "parec records nothing";
        auto env = pulse.clientEnvironment();
        env["SDL_AUDIODRIVER"] = "pulseaudio";
        workDir = work.path("");
        launch(env);
    }
    // The capture ends in silence: the pause has been heard.
    bool pauseHeard() {
        return eventually(
            [&] {
                std::string c = pulse.recorded();
                return c.size() > bytesOf(300ms) && silent(c, c.size() - bytesOf(300ms), bytesOf(300ms));
            },
            heardWithin);
    }
    bool captured(const std::string& probe) {
        return eventually([&] { return pulse.recorded().find(probe) != std::string::npos; }, heardWithin);
    }
    std::string stderrLines(const std::string& containing) {
        std::string out;
        std::istringstream lines(musicdisk->stderrText());
        for (std::string line; std::getline(lines, line);)
            if (line.find(containing) != std::string::npos) out += line + "\n";
        return out;
    }

    testsupport::PulseServer pulse;
    testsupport::TempDir work;
};

// A piece of a decoded track a tenth of a second in, to find it by.
std::string probeOf(const std::string& track, std::size_t at = bytesOf(100ms)) {
    return track.substr(at, 4096);
}

// Where `track` starts in `capture` (capture[start + x] is track[x] around the probe), or npos.
// The probe is taken `at` bytes into the track: a later one still finds a track whose first
// moments the recording missed (it connects to the sink while the musicdisk starts playing). The
// start then lies before the capture's: the result wraps, and differences with it stay right.
std::size_t locate(const std::string& capture, const std::string& track, std::size_t from = 0,
                   std::size_t at = bytesOf(100ms)) {
    std::size_t found = capture.find(probeOf(track, at), from);
    return found == std::string::npos ? found : found - at;
}

TEST_F(SoundServerTest, ATrackPlaysToItsLastSampleBeforeTheNextStarts) {
    std::string first = writeRow(0, 1.0), second = writeRow(1, 1.0);
    for (int row = 2; row < 6; ++row) writeRow(row, 1.0);
    start();
    ASSERT_TRUE(captured(second.substr(second.size() - 4096)))
        << "the second track was not played to its end";
    std::string capture = pulse.recorded();
    Followed a = follow(capture, first);
    EXPECT_TRUE(a.whole) << "the first track: " << a.why;
    Followed b = follow(capture, second, a.end);
    EXPECT_TRUE(b.whole) << "the second track: " << b.why;
    ASSERT_TRUE(a.whole && b.whole);
    std::size_t secondStart = b.begin - bytesOf(trackLead);
    EXPECT_TRUE(silent(capture, a.end, secondStart - a.end)) << "something but silence between the tracks";
    EXPECT_LE(secondStart - a.end, bytesOf(150ms))
        << "silence between the tracks: " << (secondStart - a.end) / frameBytes << " frames";
}

// The longest stretch of silent frames in capture bytes [from, to), in milliseconds.
double longestSilenceMs(const std::string& capture, std::size_t from, std::size_t to) {
    std::size_t longest = 0, run = 0;
    for (std::size_t at = from - from % frameBytes; at + frameBytes <= std::min(to, capture.size());
         at += frameBytes) {
        run = zeroFrame(capture, at) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return 1000.0 * static_cast<double>(longest) / captureFormat.rate;
}

// From the last sound of one track to the first of the next, after `press` (or, with none, the
// first track's own end). The recorder leaves the latency to the server, as a desktop's level
// meter does; the sink then renders far ahead whenever no stream holds it, which a new stream per
// track would have to wait out.
class TrackChangeTest : public SoundServerTest {
  protected:
    void expectAShortSilence(const char* press, double firstSeconds) {
        constexpr double longestGapMs = 150;
        std::string first = writeRow(0, firstSeconds), second = writeRow(1, 2.0);
        for (int row = 2; row < 6; ++row) writeRow(row, 2.0);
        start(false);
        ASSERT_TRUE(captured(probeOf(first))) << "the first track was not heard";
        if (press) {
            ASSERT_TRUE(captured(probeOf(first, bytesOf(1000ms))));
            key(press);
        }
        ASSERT_TRUE(captured(probeOf(second, bytesOf(500ms)))) << "the second track was not heard\n"
                                                               << musicdisk->stderrText();
        std::string capture = pulse.recorded();
        const std::size_t from = capture.find(probeOf(first));
        const std::size_t to = capture.find(probeOf(second, bytesOf(500ms)));
        ASSERT_LT(from, to);
        const double gap = longestSilenceMs(capture, from, to);
        RecordProperty("silence_ms", std::to_string(gap));
        std::printf("%.1f ms of silence between the tracks\n", gap);
        EXPECT_LE(gap, longestGapMs);
    }
};

TEST_F(TrackChangeTest, DownLeavesNoMoreThanATenthAndAHalfOfSilence) {
    expectAShortSilence("Down", 4.0);
}

TEST_F(TrackChangeTest, TheEndOfATrackLeavesNoMoreThanATenthAndAHalfOfSilence) {
    expectAShortSilence(nullptr, 1.0);
}

// Checks that `capture` fades `track` out from capture byte `at` (track frame `frame`) to a
// silence that lasts until byte `until` (none at all when the next track follows the fade at once).
::testing::AssertionResult fadesOut(const std::string& capture, std::size_t at, const std::string& track,
                                    std::size_t frame, std::size_t until) {
    const std::size_t ramp = static_cast<std::size_t>(platform::fadeFrames(captureFormat.rate));
    if (capture.compare(at, ramp * frameBytes, ramped(track, frame, platform::FadeDirection::Out)) != 0)
        return ::testing::AssertionFailure() << "no fade-out ramp at track frame " << frame;
    const std::size_t faded = at + ramp * frameBytes;
    if (until < faded || !silent(capture, faded, until - faded))
        return ::testing::AssertionFailure() << "not silent from the end of the fade on";
    int ownStep = largestStep(samplesOf(track, 0, track.size() / frameBytes));
    int cutStep = largestStep(samplesOf(capture, at - frameBytes, ramp + 2));
    if (cutStep > ownStep)
        return ::testing::AssertionFailure()
               << "a step of " << cutStep << " at the cut, the signal's own are " << ownStep;
    return ::testing::AssertionSuccess();
}

// The first frame from `from` on where `capture` (aligned at `origin`) stops being `track`.
std::size_t firstDifference(const std::string& capture, std::size_t origin, const std::string& track,
                            std::size_t from) {
    std::size_t i = from;
    while (i + frameBytes <= capture.size() &&
           capture.compare(i, frameBytes, track, i - origin, frameBytes) == 0)
        i += frameBytes;
    return i;
}

TEST_F(SoundServerTest, SpaceAndDownFadeOutAndResumeGoesOnAtTheNextSample) {
    std::string track = writeRow(0, 4.0), next = writeRow(1, 1.0);
    for (int row = 2; row < 6; ++row) writeRow(row, 1.0);
    start();
    const std::size_t heardAt = bytesOf(500ms);
    ASSERT_TRUE(captured(probeOf(track, heardAt)));
    key("space");
    ASSERT_TRUE(pauseHeard()) << "the pause was not heard";
    std::size_t pausedAt = pulse.recorded().size();
    key("space");
    ASSERT_TRUE(eventually(
        [&] {
            std::string c = pulse.recorded();
            std::size_t sound = c.find_first_not_of('\0', pausedAt);
            return sound != std::string::npos && c.size() > sound + bytesOf(300ms);
        },
        heardWithin))
        << "the resume was not heard";
    key("Down");
    ASSERT_TRUE(captured(probeOf(next))) << "the next track was not heard";
    std::string capture = pulse.recorded();
    const std::size_t ramp = static_cast<std::size_t>(platform::fadeFrames(captureFormat.rate));

    // The pause: the track, then its fade, then silence.
    std::size_t origin = locate(capture, track, 0, heardAt);
    ASSERT_NE(origin, std::string::npos);
    std::size_t cut = firstDifference(capture, origin, track, origin + heardAt) - frameBytes;
    std::size_t frame = (cut - origin) / frameBytes;
    if (capture.compare(cut, ramp * frameBytes, ramped(track, frame, platform::FadeDirection::Out)) != 0) {
        cut += frameBytes;
        ++frame;
    }
    std::size_t sound = capture.find_first_not_of('\0', cut + ramp * frameBytes);
    EXPECT_TRUE(fadesOut(capture, cut, track, frame, sound)) << "at the pause";

    // The resume: after the silence the track goes on from the next sample; the uncorked stream
    // is heard from the sink's mix-in lead on (the fade-in itself is the device's, checked there).
    ASSERT_NE(sound, std::string::npos);
    std::size_t resumed = sound + bytesOf(trackLead);
    std::size_t at = track.find(capture.substr(resumed, 4096), (frame + ramp) * frameBytes);
    ASSERT_NE(at, std::string::npos) << "the track did not go on after the pause";
    EXPECT_LE(at, (frame + ramp) * frameBytes + 2 * bytesOf(trackLead))
        << "samples were skipped at the resume";

    // Down: the track fades out where it is, then nothing but silence until the next one.
    std::size_t origin2 = resumed - at;
    std::size_t cut2 = firstDifference(capture, origin2, track, resumed) - frameBytes;
    std::size_t frame2 = (cut2 - origin2) / frameBytes;
    if (capture.compare(cut2, ramp * frameBytes, ramped(track, frame2, platform::FadeDirection::Out)) != 0) {
        cut2 += frameBytes;
        ++frame2;
    }
    std::size_t nextStart = locate(capture, next, cut2);
    ASSERT_NE(nextStart, std::string::npos);
    EXPECT_TRUE(fadesOut(capture, cut2, track, frame2, nextStart)) << "at Down";
}

TEST_F(SoundServerTest, UnplayableTracksAreSaidOnceAndSkipped) {
    std::vector<std::string> tracks;
    for (int row : {0, 2, 4, 5}) tracks.push_back(writeRow(row, 0.6));
    std::ofstream(work.path(testsupport::builtInTracks()[3].file)) << "not a sound file, only text";
    start();
    ASSERT_TRUE(captured(tracks.back().substr(tracks.back().size() - 4096)))
        << "the last track was not played";
    std::string capture = pulse.recorded();
    std::size_t at = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        Followed f = follow(capture, tracks[i], at);
        EXPECT_TRUE(f.whole) << "track " << i << " of four: " << f.why;
        if (!f.whole) break;
        at = f.end;
    }
    std::string said = stderrLines("tracks/");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find(testsupport::builtInTracks()[1].file), std::string::npos) << said;
    EXPECT_NE(said.find(testsupport::builtInTracks()[3].file), std::string::npos) << said;
}

TEST_F(SoundServerTest, WithNoPlayableTrackItKeepsRunningAndSaysSoOnce) {
    // The folder holds all six names (so it is the one used), but none of them is a track.
    for (const disk::Track& row : testsupport::builtInTracks())
        std::ofstream(work.path(row.file)) << "only text";
    start();
    ASSERT_TRUE(eventually([&] { return !stderrLines("AUDIO").empty(); }, heardWithin)) << "nothing was said";
    for (const char* name : {"Down", "Down", "Up", "space"}) key(name);
    key("Escape");
    EXPECT_EQ(musicdisk->waitExit(10s), 1) << "it did not keep running until Escape";
    std::string said = stderrLines("AUDIO");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << musicdisk->stderrText();
}

// Mixers see the names and the role, and the stream paused (corked) while the musicdisk is.
TEST_F(SoundServerTest, MixersSeeTheApplicationTheTrackTitleTheMusicRoleAndThePause) {
    writeRow(0, 4.0);
    for (int row = 1; row < 6; ++row) writeRow(row, 4.0);
    start();
    auto inputs = [&] { return pulse.pactl({"list", "sink-inputs"}); };
    ASSERT_TRUE(eventually([&] { return inputs().find("Glasswing") != std::string::npos; }, heardWithin))
        << inputs();
    std::string listed = inputs();
    EXPECT_NE(listed.find("application.name = \"Glasswing\""), std::string::npos) << listed;
    EXPECT_NE(listed.find("media.role = \"music\""), std::string::npos) << listed;
    EXPECT_NE(listed.find(std::string("media.name = \"") + testsupport::builtInTracks()[0].title + "\""),
              std::string::npos)
        << listed;
    key("space");
    EXPECT_TRUE(eventually([&] { return inputs().find("Corked: yes") != std::string::npos; }, heardWithin))
        << inputs();
    key("space");
    EXPECT_TRUE(eventually([&] { return inputs().find("Corked: no") != std::string::npos; }, heardWithin))
        << inputs();
    key("Down");
    std::string nextName = std::string("media.name = \"") + testsupport::builtInTracks()[1].title + "\"";
    EXPECT_TRUE(eventually([&] { return inputs().find(nextName) != std::string::npos; }, heardWithin))
        << inputs();
}

// The sound server goes away under the musicdisk and comes back: that is said once on stderr,
// nothing hangs, the track goes on through the new server by itself, and so does the next one.
TEST_F(SoundServerTest, AfterTheSoundServerRestartsTheMusicGoesOn) {
    std::string first = writeRow(0, 6.0), second = writeRow(1, 2.0);
    for (int row = 2; row < 6; ++row) writeRow(row, 2.0);
    start();
    ASSERT_TRUE(captured(probeOf(first))) << "the first track was not heard";
    ASSERT_TRUE(pulse.restart()) << "the private PulseAudio server did not start again";
    pulse.startRecording();
    std::size_t sound = std::string::npos;
    ASSERT_TRUE(eventually(
        [&] {
            std::string c = pulse.recorded();
            sound = c.find_first_not_of('\0');
            return sound != std::string::npos && c.size() > sound + bytesOf(200ms);
        },
        heardWithin))
        << "nothing was heard after the restart\n"
        << musicdisk->stderrText();
    std::string piece = pulse.recorded().substr(sound + bytesOf(trackLead), 4096);
    EXPECT_NE(first.find(piece), std::string::npos) << "what came after the restart is not the first track";
    EXPECT_TRUE(captured(probeOf(second))) << "the next track was not heard\n" << musicdisk->stderrText();
    std::string said = stderrLines("sound server");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << musicdisk->stderrText();
    key("Escape");
    EXPECT_EQ(musicdisk->waitExit(10s), 1) << "it did not quit";
}

// The server stops answering (frozen for longer than the device waits for a new stream) while
// Down is pressed, then goes on: the next track is heard, and nothing was said of a refused stream.
TEST_F(SoundServerTest, AfterTheSoundServerStallsDuringASwitchTheNextTrackPlays) {
    std::string first = writeRow(0, 6.0), second = writeRow(1, 4.0);
    for (int row = 2; row < 6; ++row) writeRow(row, 4.0);
    start();
    ASSERT_TRUE(captured(probeOf(first))) << "the first track was not heard";
    pulse.freeze();
    key("Down");
    std::this_thread::sleep_for(1500ms);
    pulse.thaw();
    EXPECT_TRUE(captured(probeOf(second, bytesOf(500ms)))) << "the next track was not heard after the stall\n"
                                                           << musicdisk->stderrText();
    EXPECT_EQ(stderrLines("refused").size(), 0u) << musicdisk->stderrText();
    key("Escape");
    EXPECT_EQ(musicdisk->waitExit(10s), 1) << "it did not quit";
}

// The sink goes away under the playing track and comes back: the same track is heard again
// without a track change, said once on stderr, and a pause and resume after it plays on.
TEST_F(SoundServerTest, AfterTheSinkComesBackTheTrackPlaysOnAndSpaceSpaceStillPlays) {
    std::string first = writeRow(0, 8.0);
    for (int row = 1; row < 6; ++row) writeRow(row, 8.0);
    start();
    ASSERT_TRUE(captured(probeOf(first))) << "the first track was not heard";
    pulse.unloadSink();
    std::this_thread::sleep_for(1000ms);
    ASSERT_TRUE(pulse.reloadSink()) << "the sink did not come back";
    pulse.startRecording();
    auto soundAfter = [&](std::size_t from) {
        return eventually(
            [&] {
                std::string c = pulse.recorded();
                std::size_t sound = c.size() > from ? c.find_first_not_of('\0', from) : std::string::npos;
                return sound != std::string::npos && c.size() > sound + bytesOf(300ms) &&
                       first.find(c.substr(sound + bytesOf(trackLead), 4096)) != std::string::npos;
            },
            heardWithin);
    };
    EXPECT_TRUE(soundAfter(0)) << "the track was not heard after the sink came back\n"
                               << musicdisk->stderrText();
    std::string said = stderrLines("sound server");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << musicdisk->stderrText();
    key("space");
    ASSERT_TRUE(pauseHeard()) << "the pause was not heard";
    const std::size_t paused = pulse.recorded().size();
    key("space");
    EXPECT_TRUE(soundAfter(paused)) << "Space, Space after the sink came back stayed silent";
    key("Escape");
    EXPECT_EQ(musicdisk->waitExit(10s), 1) << "it did not quit";
}

} // namespace
} // namespace e2e
