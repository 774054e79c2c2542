/*
 * Plays buffers through the system wave device on SDL's disk driver and compares the recorded
 * bytes with what was queued. Each test names a file in its own temporary directory before opening
 * the device, queues headers that point into local buffers, and waits for their done flags. It
 * then closes the device and calls finishSystemWaveDevice before it judges the file. The expected
 * bytes are the input signal itself, put through the product's own fade or gain where the device
 * should have changed it. The device and the stream volume outlive a single test, so a changed
 * volume is put back at the end.
 */
#include "pcm/PcmFade.h"
#include "pcm/PcmGain.h"
#include "platform/WaveDevice.h"
#include "tests/support/OggFiles.h"
#include "tests/support/Polling.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;
using testsupport::eventually;

namespace {

// The system device through SDL's disk writer, which records what it plays, paced in real time.
TEST(SdlWaveDeviceTest, PlaysBuffersInOrderAndHandsEachBackDone) {
    testsupport::TempDir dir;
    std::string out = dir.path("played.raw");
    // Both variables must be set before the device opens. The last argument overwrites a value
    // left by an earlier test, whose directory is another one.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);

    platform::WaveDevice& device = platform::systemWaveDevice();
    // 16-bit stereo: 4 bytes a frame, and 44100 * 4 = 176400 bytes a second.
    platform::WaveFormat format{1, 2, 44100, 176400, 4, 16, 0};
    ASSERT_TRUE(device.open(format));

    std::string data[3];
    platform::WaveHeader headers[3];
    for (int i = 0; i < 3; ++i) {
        // Each buffer has its own byte, 0x11, 0x22 and 0x33, so a swapped, lost or repeated buffer
        // shows in the recording. 8192 bytes are 2048 frames.
        data[i].assign(8192, static_cast<char>(0x11 * (i + 1)));
        headers[i].data = data[i].data();
        headers[i].bufferLength = 8192;
        ASSERT_TRUE(device.write(headers[i]));
    }
    for (auto& h : headers) eventually([&] { return (h.flags & platform::waveHeaderDone) != 0; }, 10s, 5ms);
    // The waits above only give up after their timeout; these checks are what reports a buffer
    // that never came back.
    for (auto& h : headers) EXPECT_NE(h.flags & platform::waveHeaderDone, 0u);
    EXPECT_GE(device.framesPlayed(), 3u * 2048u);

    // A reset hands back what is still queued, unplayed.
    platform::WaveHeader late;
    // 131072 frames, about three seconds of sound, so the reset just after the write finds it
    // unfinished. The byte 0x7f occurs in none of the three buffers before.
    std::string lateData(8192 * 64, '\x7f');
    late.data = lateData.data();
    late.bufferLength = static_cast<std::uint32_t>(lateData.size());
    ASSERT_TRUE(device.write(late));
    ASSERT_TRUE(device.reset());
    EXPECT_NE(late.flags & platform::waveHeaderDone, 0u);
    ASSERT_TRUE(device.close());
    platform::finishSystemWaveDevice(); // the device is let go, and its disk writer the file
    std::string expected = data[0] + data[1] + data[2];
    auto recorded = [&] {
        std::ifstream in(out, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The three buffers are looked for as one unbroken run anywhere in the file, so silence
    // recorded before or after them does not matter, but a gap between them fails.
    eventually([&] { return recorded().find(expected) != std::string::npos; }, 10s, 5ms);
    EXPECT_NE(recorded().find(expected), std::string::npos) << "the three buffers were not played in order";
}

// A pause fades the sound out and holds the queue; the restart fades in from the very next
// frame: recorded through SDL's disk writer, a counting signal comes out as itself, the ramps of
// the product's own fade, silence between, and on at the frame after the fade-out.
TEST(SdlWaveDeviceTest, PauseFadesOutAndRestartFadesInAtTheNextFrame) {
    testsupport::TempDir dir;
    std::string out = dir.path("played.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    platform::WaveDevice& device = platform::systemWaveDevice();
    ASSERT_TRUE(device.open(platform::WaveFormat{1, 2, 44100, 176400, 4, 16, 0}));

    // 16 * 2048 = 32768 frames, about 0.74 seconds, which leaves plenty queued when the pause
    // comes after 4096 frames.
    constexpr int buffers = 16, frames = 2048;
    std::vector<std::int16_t> signal(buffers * frames * 2);
    // Both channels of a frame carry the same count, from 1000 up to 20999 and then from 1000
    // again. Neighbouring frames differ, so a skipped or repeated frame is seen, and no sample is
    // zero, so zero samples in the recording are silence.
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<std::int16_t>(1000 + (i / 2) % 20000);
    platform::WaveHeader headers[buffers];
    for (int i = 0; i < buffers; ++i) {
        headers[i].data = reinterpret_cast<char*>(signal.data() + i * frames * 2);
        headers[i].bufferLength = frames * 4;
        ASSERT_TRUE(device.write(headers[i]));
    }
    auto position = [&] { return device.framesPlayed(); };
    // One deadline for all the waits of this test, not ten seconds for each.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (position() < 4096 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
    ASSERT_TRUE(device.pause());
    // Held: the position stands still over several periods.
    std::uint32_t held = position();
    // The position may still move while the fade-out plays. Only ten equal readings in a row, 20
    // ms apart, count as held; a changed reading starts the count again.
    for (int still = 0; still < 10 && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(20ms);
        std::uint32_t now = position();
        still = now == held ? still + 1 : 0;
        held = now;
    }
    // Had all 32768 frames been played, the position would stand still without any pause.
    EXPECT_LT(held, static_cast<std::uint32_t>(buffers * frames)) << "the pause did not hold the queue";
    ASSERT_TRUE(device.restart());
    while ((headers[buffers - 1].flags & platform::waveHeaderDone) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_NE(headers[buffers - 1].flags & platform::waveHeaderDone, 0u);
    ASSERT_TRUE(device.reset());
    ASSERT_TRUE(device.close());
    platform::finishSystemWaveDevice();

    const std::string played(reinterpret_cast<const char*>(signal.data()), signal.size() * 2);
    const int ramp = platform::fadeFrames(44100);
    auto recorded = [&] {
        std::ifstream in(out, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::string got;
    // The recording holds the whole signal plus the silence of the pause, so a file shorter than
    // the signal cannot be complete yet.
    while ((got = recorded()).size() < played.size() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    // The first 16 frames mark where the signal begins in the file, after whatever silence was
    // recorded before it.
    std::size_t start = got.find(played.substr(0, 64));
    ASSERT_NE(start, std::string::npos);
    std::size_t cut = 0; // the first frame that is not the signal itself
    while (cut < played.size() && got.compare(start + cut, 4, played, cut, 4) == 0) cut += 4;
    // Gives the bytes expected for one ramp: the signal from byte offset at, faded over its full
    // length by the product's own function. The part is a copy, so the signal stays as it was for
    // the next comparison.
    auto ramped = [&](std::size_t at, platform::FadeDirection direction) {
        std::string part = played.substr(at, static_cast<std::size_t>(ramp) * 4);
        platform::applyFade(reinterpret_cast<std::int16_t*>(part.data()), ramp, 2, 0, ramp, direction);
        return part;
    };
    const std::size_t rampBytes = static_cast<std::size_t>(ramp) * 4;
    EXPECT_EQ(got.substr(start + cut, rampBytes), ramped(cut, platform::FadeDirection::Out)) << "no fade-out";
    // The fade-out ends at start + cut + rampBytes; the first byte after it that is not zero is
    // taken as the start of the fade-in.
    std::size_t back = got.find_first_not_of('\0', start + cut + rampBytes);
    ASSERT_NE(back, std::string::npos);
    // The fade-out used up one ramp of the signal, so the fade-in must begin at cut + rampBytes:
    // nothing is played twice and nothing is dropped during the silence.
    EXPECT_EQ(got.substr(back, rampBytes), ramped(cut + rampBytes, platform::FadeDirection::In))
        << "no fade-in, or not at the next frame";
    // Both ramps are behind by now, hence two ramp lengths in the signal; 2048 unfaded frames are
    // compared.
    EXPECT_EQ(got.compare(back + rampBytes, 8192, played, cut + 2 * rampBytes, 8192), 0)
        << "the signal did not go on after the fade-in";
}

// The stream volume scales what SDL plays, as the product's gain does, and holds across opens:
// recorded through SDL's disk writer, a signal written at half volume comes out scaled, and the
// next opening of the device plays at the same volume until it is set back to full.
TEST(SdlWaveDeviceTest, TheStreamVolumeScalesEverySampleAcrossOpens) {
    testsupport::TempDir dir;
    std::string out = dir.path("played.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    platform::WaveDevice& device = platform::systemWaveDevice();
    const platform::WaveFormat format{1, 2, 44100, 176400, 4, 16, 0};
    std::vector<double> heard;
    // The callback holds a reference to the local vector, so it has to be taken away before the
    // test returns.
    platform::watchStreamVolume([&](double v) { heard.push_back(v); });
    platform::setStreamVolume(0.5);
    EXPECT_EQ(platform::streamVolume(), 0.5);

    std::vector<std::int16_t> signal(2048 * 2 * 2);
    // A sawtooth from -30000 in steps of 37, within the 16-bit range. The cast to int comes before
    // the subtraction to keep it signed.
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<std::int16_t>(static_cast<int>(i * 37 % 60000) - 30000);
    platform::WaveHeader headers[2];
    for (int open = 0; open < 2; ++open) {
        ASSERT_TRUE(device.open(format));
        // The first opening plays frames 0 to 2047, the second 2048 to 4095, so each can be found
        // by itself in the recording. The volume is not set again between them.
        headers[open].data = reinterpret_cast<char*>(signal.data() + open * 2048 * 2);
        headers[open].bufferLength = 2048 * 4;
        ASSERT_TRUE(device.write(headers[open]));
        eventually([&] { return (headers[open].flags & platform::waveHeaderDone) != 0; }, 10s, 5ms);
        ASSERT_TRUE(device.close());
    }
    platform::finishSystemWaveDevice();
    // Set back while the watcher is still there, so that this change is heard too, after the 0.5.
    platform::setStreamVolume(1);
    platform::watchStreamVolume({});
    EXPECT_EQ(heard, (std::vector<double>{0.5, 1}));

    std::vector<std::int16_t> expected = signal;
    // The gain counts samples, not frames: 8192 of them, both channels together.
    platform::applyGain(expected.data(), static_cast<int>(expected.size()), 0.5);
    const std::string scaled(reinterpret_cast<const char*>(expected.data()), expected.size() * 2);
    std::ifstream in(out, std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string first = scaled.substr(0, scaled.size() / 2), second = scaled.substr(scaled.size() / 2);
    const std::size_t at = got.find(first);
    ASSERT_NE(at, std::string::npos) << "the first buffer was not played at half volume";
    // The search starts behind the first half, so the second opening must have been recorded after
    // the first.
    EXPECT_NE(got.find(second, at + first.size()), std::string::npos)
        << "the second opening did not play at half volume";
    EXPECT_EQ(got.find(std::string(reinterpret_cast<const char*>(signal.data()), 256)), std::string::npos)
        << "samples were played at full volume";
}

} // namespace
