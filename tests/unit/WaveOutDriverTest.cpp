/*
 * Runs the wave-out driver against a fake device and checks the order of its buffers, its device
 * calls and the messages it shows on failure. A test starts the driver, waits until the fake has
 * seen a number of writes, then has it play some buffers, which frees their slots for the next
 * refill. The fill function records each request under a lock, as refilling goes on in a thread of
 * its own. Write counts run on across reopenings of the device, so later waits add to earlier
 * totals. Waiting before each check keeps the expected order independent of thread timing.
 */
#include "audio/WaveOutDriver.h"
#include "platform/MessageBox.h"
#include "tests/support/FakeWaveDevice.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <utility>

using namespace audio;

using testsupport::FakeWaveDevice;
using Call = FakeWaveDevice::Call;

namespace {

// The fill function's context: what it was asked for, (count, byte offset into the current
// buffer), and how much it supplies at most per call.
struct FillRecorder {
    std::mutex mutex;
    std::vector<std::pair<int, long>> requests;
    // Start of the buffer being filled, from which the offsets in requests are measured; null
    // until the first call.
    char* bufferStart = nullptr;
    // The default is far above the 4096 samples of a buffer, so one call fills it whole unless a
    // test lowers this.
    int supplyAtMost = 1 << 30;
    unsigned char fillByte = 0;
};

char* recordingFill(void* context, int* count, char* destination) {
    auto& r = *static_cast<FillRecorder*>(context);
    std::lock_guard lock(r.mutex);
    // A destination outside the 8192 bytes from bufferStart begins another buffer, and its offset
    // restarts at 0. The upper bound is exclusive because an adjacent buffer would start exactly
    // there. The size must match the driver's buffer size.
    if (r.bufferStart == nullptr || destination < r.bufferStart || destination >= r.bufferStart + 8192)
        r.bufferStart = destination;
    // Recorded before the count is cut down, so the list holds what the driver asked for, not what
    // it got.
    r.requests.emplace_back(*count, destination - r.bufferStart);
    int supplied = std::min(*count, r.supplyAtMost);
    // The count is in 16-bit samples, hence two bytes each. The byte value changes with every call
    // and wraps to 0 after 255.
    std::memset(destination, r.fillByte++, static_cast<size_t>(supplied) * 2);
    // Writing the smaller number back is how the driver learns that the buffer is not full yet.
    if (supplied < *count) *count = supplied;
    return destination;
}

class WaveOutDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setMessageBoxSink([this](const std::string& caption, const std::string& text) {
            std::lock_guard lock(messageMutex);
            messages.push_back(caption + ": " + text);
        });
        driver.output = &device;
        driver.setDefaults();
        driver.fill = recordingFill;
        driver.fillContext = &recorder;
    }
    // Runs even when an ASSERT has left the test early. The driver must stop before the sink goes
    // and before the members are destroyed: messages and messageMutex are declared after driver,
    // so they are destroyed first.
    void TearDown() override {
        driver.stop();
        platform::setMessageBoxSink({});
    }
    std::vector<std::string> shown() {
        std::lock_guard lock(messageMutex);
        return messages;
    }
    // Which ring slot each write used.
    std::vector<int> slotsWritten() {
        // Matches headers by address, in the order of the writes. A header that belongs to none of
        // the first bufferCount slots adds no entry, so the result can be shorter than the number
        // of writes.
        std::vector<int> out;
        for (const auto* header : device.writtenHeaders())
            for (int i = 0; i < driver.bufferCount; ++i)
                if (driver.slots[i].header.get() == header) out.push_back(i);
        return out;
    }

    FillRecorder recorder;
    FakeWaveDevice device;
    WaveOutDriver driver;
    std::mutex messageMutex;
    std::vector<std::string> messages;
};

// The refill follows the device: with a poll interval far beyond the test's deadline, only the
// device's signal that a buffer is done can bring the refill in time.
TEST_F(WaveOutDriverTest, APlayedBufferIsRefilledWhenTheDeviceHandsItBack) {
    driver.pollInterval = 3600 * 1000;
    ASSERT_TRUE(driver.start());
    ASSERT_TRUE(device.waitForWrites(4));
    ASSERT_TRUE(device.play(2));
    EXPECT_TRUE(device.waitForWrites(6));
    EXPECT_EQ(slotsWritten(), (std::vector<int>{0, 1, 2, 3, 0, 1}));
}

TEST_F(WaveOutDriverTest, FirstPassFillsAndQueuesEveryBufferInSlotOrder) {
    ASSERT_TRUE(driver.start());
    ASSERT_TRUE(device.waitForWrites(4));
    EXPECT_EQ(slotsWritten(), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_TRUE(driver.stop());
    // Four fills from slot 0 bring the index round to 0 again.
    EXPECT_EQ(driver.nextBuffer, 0);
    EXPECT_EQ(device.writtenData().size(), 4u);
    EXPECT_EQ(device.writtenData()[0].size(), 8192u);
    EXPECT_TRUE(shown().empty());
}

TEST_F(WaveOutDriverTest, PassResumesAtTheFirstBusySlotAndWrapsAfterTheLastUsedOne) {
    driver.bufferCount = 3;
    ASSERT_TRUE(driver.start());
    ASSERT_TRUE(device.waitForWrites(3));
    // Waiting after each play splits the refills into separate passes: slot 0, then 1 and 2, then
    // 0 again. Each pass has to go on where the last one ended, and after seven writes over three
    // slots the next is 7 mod 3 = 1.
    ASSERT_TRUE(device.play(1));
    ASSERT_TRUE(device.waitForWrites(4));
    ASSERT_TRUE(device.play(2));
    ASSERT_TRUE(device.waitForWrites(6));
    ASSERT_TRUE(device.play(1));
    ASSERT_TRUE(device.waitForWrites(7));
    EXPECT_EQ(slotsWritten(), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    ASSERT_TRUE(driver.stop());
    EXPECT_EQ(driver.nextBuffer, 1);
}

TEST_F(WaveOutDriverTest, FillThatSuppliesLessIsCalledAgainForTheRemainder) {
    recorder.supplyAtMost = 1000;
    driver.bufferCount = 1;
    ASSERT_TRUE(driver.start());
    ASSERT_TRUE(device.waitForWrites(1));
    ASSERT_TRUE(driver.stop());
    std::lock_guard lock(recorder.mutex);
    // Each request is the remainder, at twice the samples already supplied: after 1000 of 4096
    // samples, 3096 are asked for at byte 2000. The last 96 samples fill bytes 8000 to 8191.
    std::vector<std::pair<int, long>> expected{
        {4096, 0}, {3096, 2000}, {2096, 4000}, {1096, 6000}, {96, 8000}};
    EXPECT_EQ(recorder.requests, expected);
}

TEST_F(WaveOutDriverTest, FormatFollowsTheChannelFlag) {
    struct Case {
        int flags, rate;
        unsigned channels, blockAlign, bytesPerSecond;
    };
    // Flag 1 means stereo: 2 channels of 2 bytes make a block of 4, and 44100 * 4 = 176400 bytes a
    // second. Flag 0 means mono: a block of 2, and 22050 * 2 = 44100.
    for (Case c : {Case{1, 44100, 2, 4, 176400}, Case{0, 22050, 1, 2, 44100}}) {
        driver.formatFlags = c.flags;
        driver.sampleRate = c.rate;
        ASSERT_TRUE(driver.start());
        platform::WaveFormat f = device.lastFormat();
        // Format tag 1 is plain PCM.
        EXPECT_EQ(f.formatTag, 1);
        EXPECT_EQ(f.channels, c.channels);
        EXPECT_EQ(f.samplesPerSec, static_cast<unsigned>(c.rate));
        EXPECT_EQ(f.bitsPerSample, 16);
        EXPECT_EQ(f.blockAlign, c.blockAlign);
        EXPECT_EQ(f.avgBytesPerSec, c.bytesPerSecond);
        // Without this stop the next start would do nothing, and the second format would never
        // reach the device.
        ASSERT_TRUE(driver.stop());
    }
}

TEST_F(WaveOutDriverTest, StopWhenStoppedAndStartWhenStartedDoNothing) {
    EXPECT_TRUE(driver.stop());
    // Stopping a driver that was never started must not touch the device at all.
    EXPECT_TRUE(device.calls().empty());
    ASSERT_TRUE(driver.start());
    ASSERT_TRUE(device.waitForWrites(4));
    EXPECT_TRUE(driver.start());
    auto calls = device.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), Call::Open), 1);
    EXPECT_TRUE(driver.stop());
    EXPECT_FALSE(driver.started);
    EXPECT_FALSE(device.isOpen());
}

TEST_F(WaveOutDriverTest, OpenFailureShowsItsMessageAndLeavesTheDriverStopped) {
    device.failCall(Call::Open);
    EXPECT_FALSE(driver.start());
    EXPECT_FALSE(driver.started);
    EXPECT_EQ(shown(), (std::vector<std::string>{"WaveOut driver: waveOutOpen() failed"}));
    EXPECT_TRUE(device.writtenData().empty());
    EXPECT_TRUE(driver.stop());
}

TEST_F(WaveOutDriverTest, AMissingDeviceIsShownOnceThenSaidOnStderr) {
    testing::internal::CaptureStderr();
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Set again for each attempt, as a requested failure is used up by the call it hits.
        device.failCall(Call::Open);
        EXPECT_FALSE(driver.start());
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown(), (std::vector<std::string>{"WaveOut driver: waveOutOpen() failed"}));
    std::size_t lines = 0;
    for (std::size_t at = 0;
         (at = said.find("Glasswing: AUDIO: waveOutOpen() failed\n", at)) != std::string::npos; ++at)
        ++lines;
    // All three attempts are on stderr, the first included; only the message box is held back
    // after the first.
    EXPECT_EQ(lines, 3u) << said;
}

TEST_F(WaveOutDriverTest, PauseHoldsTheDeviceAndTheRingUntilResume) {
    ASSERT_TRUE(driver.start());
    ASSERT_TRUE(device.waitForWrites(4));
    EXPECT_TRUE(driver.pause());
    EXPECT_TRUE(device.isPaused());
    EXPECT_TRUE(driver.resume());
    EXPECT_FALSE(device.isPaused());
    ASSERT_TRUE(device.play(2));
    ASSERT_TRUE(device.waitForWrites(6)); // the ring goes on after the resume
    EXPECT_TRUE(driver.pause());
    EXPECT_TRUE(driver.stop()); // a paused device stops as any other
    EXPECT_FALSE(device.isOpen());
    auto calls = device.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), Call::Pause), 2);
    // The one restart comes from resume: stopping the paused device must not restart it first.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), Call::Restart), 1);
    EXPECT_TRUE(shown().empty());
}

TEST_F(WaveOutDriverTest, PauseAndRestartErrorsAreShown) {
    ASSERT_TRUE(driver.start());
    device.failCall(Call::Pause);
    device.failCall(Call::Restart);
    EXPECT_FALSE(driver.pause());
    // The restart is tried although the pause failed, so each error gets its own message.
    EXPECT_FALSE(driver.resume());
    EXPECT_EQ(shown(), (std::vector<std::string>{"WaveOut driver: waveOutPause() failed",
                                                 "WaveOut driver: waveOutRestart() failed"}));
}

// The second write fails: that buffer is not with the device, so three come back to be played.
TEST_F(WaveOutDriverTest, AFailedWriteIsShownAndTheRingGoesOn) {
    device.failCall(Call::Write, 2);
    ASSERT_TRUE(driver.start());
    ASSERT_TRUE(device.waitForWrites(3));
    ASSERT_TRUE(device.play(3));
    // Three writes from the first pass and one for each of the four slots, including the one whose
    // write failed: a failed buffer must count as free again, or its slot would drop out of the
    // ring.
    ASSERT_TRUE(device.waitForWrites(3 + 4)); // every slot comes round again
    EXPECT_TRUE(driver.stop());
    EXPECT_EQ(shown(), (std::vector<std::string>{"WaveOut driver: waveOutWrite() failed"}));
}

TEST_F(WaveOutDriverTest, ResetFailureGivesUpAndASecondStopFinishes) {
    ASSERT_TRUE(driver.start());
    ASSERT_TRUE(device.waitForWrites(4));
    device.failCall(Call::Reset);
    EXPECT_FALSE(driver.stop());
    // A failed reset leaves the driver marked as started, which is what lets the second stop try
    // again instead of returning at once.
    EXPECT_TRUE(driver.started);
    EXPECT_EQ(shown(), (std::vector<std::string>{"WaveOut driver: waveOutReset() failed"}));
    EXPECT_TRUE(driver.stop()); // the refill thread has ended: nothing to wait for
    EXPECT_FALSE(driver.started);
    EXPECT_FALSE(device.isOpen());
}

TEST_F(WaveOutDriverTest, CloseFailureGivesUpAndTheNextOpenStartsAfresh) {
    ASSERT_TRUE(driver.start());
    ASSERT_TRUE(device.waitForWrites(4));
    device.failCall(Call::Close);
    EXPECT_FALSE(driver.stop());
    EXPECT_EQ(shown(), (std::vector<std::string>{"WaveOut driver: waveOutClose() failed"}));
    driver.open(recordingFill, &recorder);
    EXPECT_TRUE(driver.started);
    // Four writes from before the failed close and four from a full first pass after reopening.
    ASSERT_TRUE(device.waitForWrites(8));
    EXPECT_TRUE(driver.stop());
    EXPECT_FALSE(device.isOpen());
}

// A track switch: the queue goes, the device stays open, and the next open goes on in it (and
// lifts a pause the halt cut into).
TEST_F(WaveOutDriverTest, AHaltDropsTheQueueAndTheNextOpenGoesOnInTheSameDevice) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "halted while paused" : "halted while playing");
        // Closes the device left open by the previous round, so that each round begins with a
        // fresh open; in the first round it does nothing.
        driver.stop();
        const std::size_t writes = device.writtenData().size();
        driver.open(recordingFill, &recorder);
        ASSERT_TRUE(device.waitForWrites(writes + 4));
        if (paused) {
            ASSERT_TRUE(driver.pause());
        }
        // Taken after the pause, so the list compared below holds only what halt and the second
        // open did.
        const std::size_t callsBefore = device.calls().size();
        EXPECT_TRUE(driver.halt());
        EXPECT_TRUE(device.isOpen());
        driver.open(recordingFill, &recorder);
        ASSERT_TRUE(device.waitForWrites(writes + 8)) << "the ring did not start again";
        std::vector<Call> calls = device.calls();
        calls.erase(calls.begin(), calls.begin() + static_cast<long>(callsBefore));
        // Writes depend on the refill thread and are left out. What remains must be the halt's
        // reset, plus a restart if it was paused; an Open or Close here would mean the device had
        // not been kept.
        calls.erase(std::remove(calls.begin(), calls.end(), Call::Write), calls.end());
        EXPECT_EQ(calls,
                  paused ? (std::vector<Call>{Call::Reset, Call::Restart}) : std::vector<Call>{Call::Reset});
        EXPECT_FALSE(device.isPaused());
    }
}

TEST_F(WaveOutDriverTest, StopEndsEvenWhenABufferNeverComesBack) {
    ASSERT_TRUE(driver.start());
    ASSERT_TRUE(device.waitForWrites(4));
    // A reset normally hands back the queued buffers. Here all four stay with the device, so stop
    // must not wait for them without a limit, and it still reports success.
    device.setResetKeepsBuffers(true);
    EXPECT_TRUE(driver.stop());
    EXPECT_FALSE(driver.started);
}

} // namespace
