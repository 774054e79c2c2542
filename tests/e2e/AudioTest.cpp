#include "pcm/PcmFade.h"
#include "tests/e2e/Musicdisk.h"
#include "tests/support/OggFiles.h"

#include <chrono>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

namespace e2e {
namespace {

class AudioTest : public MusicdiskTest {};

TEST_F(AudioTest, FirstTrackReachesTheSoundDevice) {
    launch();
    std::string track = decodedTrack(0);
    std::size_t sound = track.find_first_not_of('\0');
    sound -= sound % 4;
    ASSERT_TRUE(heard(audioPath, track.substr(sound + 44100 * 4, 4096))); // a second in
    key("Escape");
    ASSERT_TRUE(musicdisk->waitExit(10s).has_value());
    std::string played = readFile(audioPath);
    // What the device played starts with the track's first second, after any silence SDL
    // played before the first buffer arrived.
    std::size_t start = played.find_first_not_of('\0');
    ASSERT_NE(start, std::string::npos) << "only silence was played";
    start -= start % 4;
    ASSERT_GE(played.size() - start, 44100u * 4);
    EXPECT_EQ(played.substr(start, 44100 * 4), track.substr(sound, 44100 * 4));
}

TEST_F(AudioTest, DownSwitchesToTheNextTrack) {
    launch();
    std::string first = decodedTrack(0), next = decodedTrack(1);
    ASSERT_TRUE(heard(audioPath, first.substr(44100, 4096))) << "the first track was not played";
    key("Down");
    // A quarter of a second into the second track's sound.
    std::size_t firstSound = next.find_first_not_of('\0');
    firstSound -= firstSound % 4;
    EXPECT_TRUE(heard(audioPath, next.substr(firstSound + 44100, 4096)))
        << "the second track's sound never reached the device";
}

TEST_F(AudioTest, SpaceSilencesAndResumesWhereItStopped) {
    launch();
    const std::size_t anchor = 44100 * 2; // half a second into the track
    ASSERT_TRUE(heard(audioPath, decodedTrack(0).substr(anchor, 4096)));
    key("space");
    std::this_thread::sleep_for(1000ms);
    key("space");
    std::this_thread::sleep_for(1000ms);
    key("Escape");
    ASSERT_TRUE(musicdisk->waitExit(10s).has_value());
    std::string played = readFile(audioPath);
    std::string track = decodedTrack(0);
    // Where the track lies in what was played.
    std::size_t found = played.find(track.substr(anchor, 4096));
    ASSERT_NE(found, std::string::npos) << "the track was not played";
    std::size_t origin = found - anchor; // played[origin + x] is track[x]
    // The pause: at least half a second of silence after that.
    std::size_t silence = played.find(std::string(44100 * 2, '\0'), found);
    ASSERT_NE(silence, std::string::npos) << "the pause was not heard";
    std::size_t pausedAt = silence - origin; // how much of the track had been played, its fade included
    // After the pause the track goes on from the next sample, ramping up over one fade: a few
    // frames past that ramp it is the track itself again, with nothing but silence before.
    const std::size_t ramp = static_cast<std::size_t>(platform::fadeFrames(44100)) * 4;
    std::size_t resumed = played.find(track.substr(pausedAt + ramp + 64, 8192), silence);
    ASSERT_NE(resumed, std::string::npos) << "the track did not resume where it stopped";
    std::size_t sound = played.find_first_not_of('\0', silence);
    EXPECT_GE(sound + ramp + 64 + 16, resumed);
    EXPECT_LE(sound, resumed);
}

// With no sound device at all (ALSA with a configuration that names none), the failing open is
// said in one line of ours, and none of ALSA's own lines reach stderr.
TEST_F(AudioTest, WithoutASoundDeviceOneLineOfOursIsSaidAndNoneOfALSAs) {
    testsupport::TempDir dir;
    std::ofstream(dir.path("asound.conf")) << "\n";
    launch({{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", dir.path("asound.conf")}});
    ASSERT_TRUE(eventually([&] {
        return musicdisk->stderrText().find("waveOutOpen() failed") != std::string::npos;
    })) << musicdisk->stderrText();
    std::this_thread::sleep_for(500ms);
    const std::string said = musicdisk->stderrText();
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
    EXPECT_EQ(said.find("waveOutOpen() failed"), said.rfind("waveOutOpen() failed")) << said;
}

} // namespace
} // namespace e2e
