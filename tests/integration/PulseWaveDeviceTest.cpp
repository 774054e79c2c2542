// The system wave device on a private PulseAudio server (tests/support/PulseServer), in process,
// so that sanitizer builds check its threads too: what the null sink plays is recorded with
// `parec` and compared with what was written (in real-time builds); `pactl` shows the stream
// corked while paused.
#include "pcm/PcmFade.h"
#include "platform/WaveDevice.h"
#include "tests/support/Polling.h"
#include "tests/support/PulseServer.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using testsupport::captureFormat;
using testsupport::eventually;

namespace {

constexpr platform::WaveFormat stereo{1, 2, 44100, 176400, 4, 16, 0};

// The device is looked at often: a pause must come while the written buffers still play.
constexpr std::chrono::milliseconds lookEvery = 5ms;

class PulseWaveDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pulse->ok()) << "the private PulseAudio server did not start";
        // The device connects anew at its next open when the server it knew has gone.
        for (const auto& [name, value] : pulse->clientEnvironment()) setenv(name.c_str(), value.c_str(), 1);
        unsetenv("SDL_AUDIODRIVER");
        pulse->startRecording();
        ASSERT_TRUE(eventually([&] { return !pulse->recorded().empty(); }, 10s, lookEvery))
            << "parec records nothing";
    }
    std::string sinkInputs() const { return pulse->pactl({"list", "sink-inputs"}); }
    std::uint32_t position() { return device.framesPlayed(); }
    bool done(const platform::WaveHeader& h) { return (h.flags & platform::waveHeaderDone) != 0; }

    std::unique_ptr<testsupport::PulseServer> pulse = std::make_unique<testsupport::PulseServer>();
    platform::WaveDevice& device = platform::systemWaveDevice();
};

// A counting signal in 16 buffers: played in order and handed back; a pause fades out and corks
// the stream, the restart uncorks it and fades in from the very next frame.
TEST_F(PulseWaveDeviceTest, PauseCorksTheStreamAndRestartGoesOnAtTheNextFrame) {
    platform::nameAudioStream("Counting");
    ASSERT_TRUE(device.open(stereo));
    constexpr int buffers = 16, frames = 2048;
    std::vector<std::int16_t> signal(buffers * frames * 2);
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<std::int16_t>(i / 2 - buffers * frames / 2); // every frame its own
    platform::WaveHeader headers[buffers];
    for (int i = 0; i < buffers; ++i) {
        headers[i].data = reinterpret_cast<char*>(signal.data() + i * frames * 2);
        headers[i].bufferLength = frames * 4;
        ASSERT_TRUE(device.write(headers[i]));
    }
    ASSERT_TRUE(eventually([&] { return position() >= 4096; }, 10s, lookEvery));
    ASSERT_TRUE(
        eventually([&] { return sinkInputs().find("Corked: no") != std::string::npos; }, 10s, lookEvery))
        << sinkInputs();
    std::string listed = sinkInputs();
    EXPECT_NE(listed.find("application.name = \"Glasswing\""), std::string::npos) << listed;
    EXPECT_NE(listed.find("media.name = \"Counting\""), std::string::npos) << listed;
    EXPECT_NE(listed.find("media.role = \"music\""), std::string::npos) << listed;

    ASSERT_TRUE(device.pause());
    EXPECT_TRUE(
        eventually([&] { return sinkInputs().find("Corked: yes") != std::string::npos; }, 10s, lookEvery))
        << sinkInputs();
    const std::uint32_t held = position();
    EXPECT_LT(held, static_cast<std::uint32_t>(buffers * frames)) << "the pause did not hold the queue";
    ASSERT_TRUE(device.restart());
    EXPECT_TRUE(
        eventually([&] { return sinkInputs().find("Corked: no") != std::string::npos; }, 10s, lookEvery))
        << sinkInputs();
    ASSERT_TRUE(eventually([&] { return done(headers[buffers - 1]); }, 10s, lookEvery));
    for (auto& h : headers) EXPECT_TRUE(done(h));
    ASSERT_TRUE(device.reset());
    ASSERT_TRUE(device.close());
    platform::finishSystemWaveDevice();

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // An instrumented build feeds the server too slowly to compare what it heard sample by sample;
    // its threads are what is checked there.
    GTEST_SKIP() << "what the server played is compared in real-time builds only";
#endif
    const std::string played(reinterpret_cast<const char*>(signal.data()), signal.size() * 2);
    const int ramp = platform::fadeFrames(stereo.samplesPerSec);
    const std::size_t rampBytes = static_cast<std::size_t>(ramp) * 4;
    std::string got;
    // The server has played the last buffer when its end has been recorded.
    ASSERT_TRUE(eventually(
        [&] {
            return (got = pulse->recorded()).find(played.substr(played.size() - 64)) != std::string::npos;
        },
        10s, lookEvery))
        << "the end was not played";
    // The pause: the fade-out ends where the queue was held, right after the signal itself. (On a
    // loaded machine the server may run dry elsewhere and drop what comes late: only the pause
    // and the restart are compared.)
    auto ramped = [&](std::size_t at, platform::FadeDirection direction) {
        std::string part = played.substr(at, rampBytes);
        platform::applyFade(reinterpret_cast<std::int16_t*>(part.data()), ramp, 2, 0, ramp, direction);
        return part;
    };
    const std::size_t heldAt = held * 4;
    const std::size_t fade = got.find(ramped(heldAt - rampBytes, platform::FadeDirection::Out));
    ASSERT_NE(fade, std::string::npos) << "no fade-out ending at frame " << held;
    EXPECT_EQ(got.compare(fade - 1024, 1024, played, heldAt - rampBytes - 1024, 1024), 0)
        << "the fade-out does not follow the signal at once";
    // The restart: after the silence, from the sink's mix-in lead on, the signal goes on from no
    // further on than the lead lost and the lead passed over (no frame skipped).
    std::size_t back = got.find_first_not_of('\0', fade + rampBytes);
    ASSERT_NE(back, std::string::npos);
    const std::size_t mixIn =
        static_cast<std::size_t>(captureFormat.rate * captureFormat.mixInLeadMs / 1000) * 4;
    std::size_t resumed = played.find(got.substr(back + mixIn, 8192), heldAt);
    ASSERT_NE(resumed, std::string::npos) << "the signal did not go on after the pause";
    EXPECT_LE(resumed, heldAt + 2 * mixIn) << "frames were skipped at the restart";
}

// The stream volume is the sink input's own, both ways: 0.5 shows as 50 % in the mixer, a change
// made there is heard by the watcher, and the next opening of the device keeps it.
TEST_F(PulseWaveDeviceTest, TheStreamVolumeIsTheMixersVolumeOfTheStreamBothWays) {
    std::vector<std::int16_t> signal(2048 * 2 * 64, 1000);
    platform::WaveHeader headers[2];
    std::mutex mutex;
    std::vector<double> heard;
    platform::watchStreamVolume([&](double v) {
        std::lock_guard lock(mutex);
        heard.push_back(v);
    });
    auto lastHeard = [&] {
        std::lock_guard lock(mutex);
        return heard.empty() ? -1.0 : heard.back();
    };
    auto volumeShown = [&](const char* percent) {
        return eventually(
            [&] {
                const std::string listed = sinkInputs();
                return listed.find("Glasswing") != std::string::npos &&
                       listed.find(std::string(" ") + percent + " /") != std::string::npos;
            },
            10s, lookEvery);
    };
    for (int open = 0; open < 2; ++open) {
        ASSERT_TRUE(device.open(stereo));
        headers[open].data = reinterpret_cast<char*>(signal.data());
        headers[open].bufferLength = static_cast<std::uint32_t>(signal.size() * 2);
        ASSERT_TRUE(device.write(headers[open]));
        if (open == 0) {
            platform::setStreamVolume(0.5);
            EXPECT_TRUE(volumeShown("50%")) << sinkInputs();
            const std::string index = pulse->pactl({"list", "short", "sink-inputs"});
            pulse->pactl({"set-sink-input-volume", index.substr(0, index.find('\t')), "25%"});
            EXPECT_TRUE(eventually([&] { return lastHeard() == 0.25; }, 10s, lookEvery))
                << "the watcher heard " << lastHeard();
            EXPECT_EQ(platform::streamVolume(), 0.25);
        } else {
            EXPECT_TRUE(volumeShown("25%")) << "the next opening lost the volume\n" << sinkInputs();
        }
        ASSERT_TRUE(device.reset());
        ASSERT_TRUE(device.close());
    }
    platform::finishSystemWaveDevice();
    platform::watchStreamVolume({});
    platform::setStreamVolume(1);
}

} // namespace
