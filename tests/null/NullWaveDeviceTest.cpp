// The null back end's sound device: silent, it takes every buffer written and marks it done once
// it has played, in order, counting its frames; a pause holds the queue, a reset drops it with
// every buffer marked done, and close refuses while buffers are queued.
#include "platform/WaveDevice.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::WaveHeader;

constexpr std::uint32_t frameBytes = 4, framesEach = 480;

bool done(const WaveHeader& header) {
    return (header.flags & platform::waveHeaderDone) != 0;
}

class NullWaveDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(device.open(platform::WaveFormat{1, 2, 48000, 48000 * frameBytes, frameBytes, 16, 0}));
        for (WaveHeader& header : headers) {
            header.data = samples.data();
            header.bufferLength = framesEach * frameBytes;
            header.doneSignal = &signal;
        }
    }
    void TearDown() override { EXPECT_TRUE(device.close()); }

    void waitUntilDone(const WaveHeader& header) {
        std::unique_lock lock(signal.mutex);
        signal.signal.wait(lock, [&] { return done(header); });
    }

    platform::WaveDevice& device = platform::systemWaveDevice();
    std::vector<char> samples = std::vector<char>(framesEach * frameBytes);
    platform::DoneSignal signal;
    WaveHeader headers[3];
};

TEST_F(NullWaveDeviceTest, PlaysEveryBufferInOrderAndCountsItsFrames) {
    const std::uint32_t before = device.framesPlayed();
    for (WaveHeader& header : headers) ASSERT_TRUE(device.write(header));
    EXPECT_FALSE(device.close()); // buffers are queued
    waitUntilDone(headers[2]);
    EXPECT_TRUE(done(headers[0]) && done(headers[1]));
    EXPECT_EQ(device.framesPlayed() - before, 3 * framesEach);
}

TEST_F(NullWaveDeviceTest, APausedQueueIsDroppedByAResetWithEveryBufferDone) {
    const std::uint32_t before = device.framesPlayed();
    ASSERT_TRUE(device.pause());
    for (WaveHeader& header : headers) ASSERT_TRUE(device.write(header));
    ASSERT_TRUE(device.reset());
    for (const WaveHeader& header : headers) EXPECT_TRUE(done(header));
    EXPECT_EQ(device.framesPlayed(), before);
    ASSERT_TRUE(device.restart());
}

} // namespace
