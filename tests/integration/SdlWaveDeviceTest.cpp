#include "platform/WaveDevice.h"
#include "tests/support/OggFiles.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The system device through SDL's disk writer, which records what it plays, paced in real time.
TEST(SdlWaveDeviceTest, PlaysBuffersInOrderAndHandsEachBackDone) {
    testsupport::TempDir dir;
    std::string out = dir.path("played.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);

    platform::WaveDevice& device = platform::systemWaveDevice();
    platform::WaveFormat format{1, 2, 44100, 176400, 4, 16, 0};
    ASSERT_EQ(device.open(0, format), 0);

    std::string data[3];
    platform::WaveHeader headers[3];
    for (int i = 0; i < 3; ++i) {
        data[i].assign(8192, static_cast<char>(0x11 * (i + 1)));
        headers[i].data = data[i].data();
        headers[i].bufferLength = 8192;
        ASSERT_EQ(device.prepare(headers[i]), 0);
        ASSERT_EQ(device.write(headers[i]), 0);
    }
    auto deadline = std::chrono::steady_clock::now() + 10s;
    for (auto& h : headers)
        while ((h.flags & platform::waveHeaderDone) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
    for (auto& h : headers) EXPECT_NE(h.flags & platform::waveHeaderDone, 0u);
    platform::WaveTime time;
    ASSERT_EQ(device.position(time), 0);
    EXPECT_TRUE(time.inSamples);
    EXPECT_GE(time.samples, 3u * 2048u);

    // A reset hands back what is still queued, unplayed.
    platform::WaveHeader late;
    std::string lateData(8192 * 64, '\x7f');
    late.data = lateData.data();
    late.bufferLength = static_cast<std::uint32_t>(lateData.size());
    ASSERT_EQ(device.write(late), 0);
    ASSERT_EQ(device.reset(), 0);
    EXPECT_NE(late.flags & platform::waveHeaderDone, 0u);
    ASSERT_EQ(device.close(), 0);

    std::ifstream in(out, std::ios::binary);
    std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string expected = data[0] + data[1] + data[2];
    EXPECT_NE(recorded.find(expected), std::string::npos) << "the three buffers were not played in order";
}

} // namespace
