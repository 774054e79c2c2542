/*
 * Plays real Ogg files through TrackPlayer into a fake wave device and compares the written blocks
 * with a separate full decoding of the same file. Some tests leave the driver's refill thread
 * running and let the device play block by block or by itself. Others stop the driver after its
 * first four blocks and call the fill function by hand, which makes each block's content
 * predictable. With the driver running, toggleMute pauses the device; with it stopped, the toggle
 * shows in the blocks as silence. The remaining tests cover files that must be refused, and check
 * that no file stays open.
 */
#include "audio/TrackPlayer.h"
#include "platform/MessageBox.h"
#include "tests/support/FakeWaveDevice.h"
#include "tests/support/OggFiles.h"

#include "tables/DecoderTable.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace audio;

using namespace std::chrono_literals;
using testsupport::FakeWaveDevice;

namespace {

// For 16-bit stereo that is 2048 frames, the unit in which the tests below place the end of a
// track.
constexpr std::size_t block = 8192; // bytes the driver asks for per buffer

class TrackPlayerTest : public ::testing::Test {
  protected:
    // Message boxes are swallowed, as several tests open files that cannot be played, and the fake
    // device is put in before any track is opened.
    void SetUp() override {
        platform::setMessageBoxSink([](const std::string&, const std::string&) {});
        player.driver.output = &device;
    }
    // The output is closed while the fake device still exists and the message sink is still in
    // place.
    void TearDown() override {
        player.closeOutput();
        platform::setMessageBoxSink({});
    }
    // Polls, because the end is reached while the driver works in the background. Returns false on
    // a timeout, so the caller has to assert the result.
    bool waitFinished(std::chrono::milliseconds timeout = 10s) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!player.trackFinished) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    // Joins the blocks in the order they were written, queued ones included, whether or not the
    // device has played them.
    std::string allWritten() {
        std::string out;
        for (const auto& d : device.writtenData()) out += d;
        return out;
    }
    // Opens the track, lets the driver's first pass decode its four buffers, and stops the driver,
    // so the test can call the fill function by hand with the decoder where the pass left it.
    void openAndPark(const std::string& path) {
        player.openTrack(path.c_str());
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(device.waitForWrites(4));
        player.stopTrack();
    }
    // Asks for one block as the driver would. The buffer starts out as 0x55, so bytes the fill
    // function leaves untouched are not mistaken for silence.
    std::string fillBlock() {
        std::string out(block, '\x55');
        // The count is in 16-bit samples, not bytes: 8192 / 2 = 4096.
        int count = static_cast<int>(block / 2);
        EXPECT_EQ(PcmFillCallback(&player, &count, out.data()), out.data());
        return out;
    }

    testsupport::TempDir dir;
    // Declared before the player, which holds a pointer to it: members are destroyed in reverse
    // order, so the device goes last of the two.
    FakeWaveDevice device;
    TrackPlayer player;
};

TEST_F(TrackPlayerTest, DeliversExactlyWhatTheDecoderGives) {
    std::string path = dir.path("tone.ogg");
    testsupport::writeTone(path, 44100, 2, 30000);
    std::string expected = testsupport::decodeAll(path);
    device.setAutoPlay(true);
    player.openTrack(path.c_str());
    ASSERT_TRUE(waitFinished());
    EXPECT_TRUE(player.outputMuted);
    player.stopTrack();
    std::string got = allWritten();
    // Whole blocks are written, so the output may be longer than the track: 30000 frames fill 14
    // blocks and part of a fifteenth.
    ASSERT_GE(got.size(), expected.size());
    EXPECT_TRUE(got.compare(0, expected.size(), expected) == 0);
    EXPECT_EQ(got.find_first_not_of('\0', expected.size()), std::string::npos); // then silence
    EXPECT_EQ(device.lastFormat().samplesPerSec, 44100u);
    EXPECT_EQ(device.lastFormat().channels, 2);
}

TEST_F(TrackPlayerTest, MutedBlocksAreSilenceAndDecodingResumesWhereItStopped) {
    std::string path = dir.path("tone.ogg");
    testsupport::writeTone(path, 44100, 2, 60000);
    std::string expected = testsupport::decodeAll(path);
    openAndPark(path);
    std::string first = fillBlock();
    player.toggleMute();
    std::string muted = fillBlock();
    player.toggleMute();
    std::string resumed = fillBlock();
    EXPECT_EQ(first, expected.substr(4 * block, block));
    // Parking used up blocks 0 to 3, so the first block filled by hand is block 4. The muted one
    // takes nothing from the decoder, and the next is therefore block 5, not 6.
    EXPECT_EQ(muted, std::string(block, '\0'));
    EXPECT_EQ(resumed, expected.substr(5 * block, block));
    EXPECT_FALSE(player.trackFinished);
}

TEST_F(TrackPlayerTest, EndPartWayThroughABlockPadsWithZerosAndMutes) {
    std::string path = dir.path("short.ogg");
    testsupport::writeTone(path, 44100, 2, 4 * 2048 + 1000);
    std::string expected = testsupport::decodeAll(path);
    // The test only means something if the end falls inside the fifth block, the first one filled
    // by hand.
    ASSERT_GT(expected.size(), 4 * block);
    ASSERT_LT(expected.size(), 5 * block);
    openAndPark(path);
    std::string last = fillBlock();
    // 9192 frames are 36768 bytes; less the 32768 of the four parked blocks, 4000 bytes of sound
    // remain and the rest of the block must be zeros.
    std::size_t tail = expected.size() - 4 * block;
    EXPECT_EQ(last.substr(0, tail), expected.substr(4 * block));
    EXPECT_EQ(last.find_first_not_of('\0', tail), std::string::npos);
    EXPECT_TRUE(player.outputMuted);
    EXPECT_FALSE(player.trackFinished); // the device has not played that block yet

    player.toggleMute(); // a toggle after the end ends the track again, the decoder left alone
    EXPECT_EQ(fillBlock(), std::string(block, '\0'));
    EXPECT_TRUE(player.outputMuted);
}

TEST_F(TrackPlayerTest, TheEndCountsWhenTheDevicePlayedTheLastDecodedBlock) {
    std::string path = dir.path("short.ogg");
    testsupport::writeTone(path, 44100, 2, 4 * 2048 + 1000); // the end lies in the fifth block
    player.openTrack(path.c_str());
    ASSERT_TRUE(device.waitForWrites(4));
    ASSERT_TRUE(device.play(1));
    ASSERT_TRUE(device.waitForWrites(5)); // the block with the end is queued
    // Four buffers are in flight, so with the end in block 5 the device still has blocks 2, 3 and
    // 4 to play first. Each returned buffer is refilled, with silence from here on.
    for (std::size_t played = 2; played <= 4; ++played) {
        ASSERT_TRUE(device.play(1));
        // Waiting for the refill gives the driver the chance to end the track too early before the
        // flag is checked.
        ASSERT_TRUE(device.waitForWrites(played + 4));
        EXPECT_FALSE(player.trackFinished)
            << "ended with the last decoded block still queued, after block " << played;
    }
    ASSERT_TRUE(device.play(1)); // the block with the end
    EXPECT_TRUE(waitFinished());
}

TEST_F(TrackPlayerTest, PauseHoldsTheDeviceAndResumesAtTheNextSample) {
    std::string path = dir.path("tone.ogg");
    testsupport::writeTone(path, 44100, 2, 60000);
    std::string expected = testsupport::decodeAll(path);
    player.openTrack(path.c_str());
    ASSERT_TRUE(device.waitForWrites(4));
    // Comes back just before the pause. The refill thread, woken by it, may refill it before the
    // pause begins or not; once the pause has begun, nothing is refilled until the resume.
    ASSERT_TRUE(device.play(1));
    player.toggleMute();
    EXPECT_TRUE(device.isPaused());
    // Four or five, depending on whether the refill won the race with the pause, so the count is
    // taken here rather than assumed.
    const std::size_t writtenAtPause = device.writtenData().size();
    EXPECT_FALSE(device.play(1)) << "the device went on playing while paused";
    // Several refill passes long.
    EXPECT_FALSE(device.waitForWrites(writtenAtPause + 1, 100ms)) << "a buffer was refilled during the pause";
    player.toggleMute();
    EXPECT_FALSE(device.isPaused());
    // The buffer that came back before the pause is the fifth write; playing four more brings the
    // total to nine.
    ASSERT_TRUE(device.waitForWrites(5));
    ASSERT_TRUE(device.play(4));
    ASSERT_TRUE(device.waitForWrites(9));
    player.stopTrack();
    EXPECT_TRUE(allWritten().compare(0, 9 * block, expected, 0, 9 * block) == 0)
        << "the pause left silence or a gap in the stream";
}

TEST_F(TrackPlayerTest, UnplayableFilesLeaveTheDriverStoppedAndNoFileOpen) {
    std::string notOgg = dir.path("text.ogg");
    std::ofstream(notOgg) << "this is not an Ogg Vorbis stream, just some text long enough to look at";
    for (const std::string& path : {dir.path("missing.ogg"), notOgg}) {
        SCOPED_TRACE(path);
        player.openTrack(path.c_str());
        EXPECT_FALSE(player.driver.started);
        EXPECT_EQ(testsupport::openCount(path), 0);
        // Not a single call reached the device: the file is refused before the output is opened.
        EXPECT_TRUE(device.calls().empty());
    }
}

TEST_F(TrackPlayerTest, RatesOutsideTheLimitsAreRefusedLikeAnUnopenableFile) {
    const tables::TrackFormatLimits& limits = tables::trackFormatLimits;
    std::string tone = dir.path("tone.ogg");
    // One valid tone serves for all cases; only the rate stated in its header is changed.
    testsupport::writeTone(tone, 44100, 2, 20000);
    const std::string bytes = testsupport::readBytes(tone);
    struct Case {
        std::uint32_t rate;
        bool plays;
    };
    // Both limits themselves must play, and the rates just outside them must not; the others are
    // extremes far from any usable rate.
    const Case cases[] = {{1, false},
                          {8, false},
                          {0xffffffffu, false},
                          {static_cast<std::uint32_t>(limits.minRate) - 1, false},
                          {static_cast<std::uint32_t>(limits.maxRate) + 1, false},
                          {static_cast<std::uint32_t>(limits.minRate), true},
                          {static_cast<std::uint32_t>(limits.maxRate), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz");
        std::string path = dir.path("rate" + std::to_string(c.rate) + ".ogg");
        std::ofstream(path, std::ios::binary) << testsupport::withStatedRate(bytes, c.rate);
        // Shows that the patched file still decodes, so a refusal below comes from the player's
        // own limits and not from a broken file.
        ASSERT_FALSE(testsupport::decodeAll(path).empty()) << "libvorbis itself refuses the patched file";
        EXPECT_EQ(TrackPlayer::canOpen(path.c_str()), c.plays);
        // The device keeps the blocks of earlier cases, so a new write is told by the count going
        // up.
        const std::size_t writes = device.writtenData().size();
        player.openTrack(path.c_str());
        EXPECT_EQ(player.driver.started && !player.driver.halted, c.plays);
        EXPECT_EQ(player.openFailure.empty(), c.plays) << player.openFailure;
        if (c.plays) {
            ASSERT_TRUE(device.waitForWrites(writes + 1));
        } else {
            EXPECT_EQ(testsupport::openCount(path), 0);
        }
        player.stopTrack();
    }
}

TEST_F(TrackPlayerTest, OnlyRegularFilesAreOpenedAndNothingElseIsWaitedFor) {
    std::string fifo = dir.path("fifo.ogg"), folder = dir.path("folder.ogg");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    for (const std::string& path : {fifo, folder, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        // Opening a FIFO for reading normally blocks until a writer comes. The open therefore runs
        // on its own thread, so that a player that waits fails the test instead of hanging it.
        std::atomic<bool> returned{false};
        std::thread opener([&] {
            player.openTrack(path.c_str());
            returned = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!returned && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
        // Taken before the rescue below, which could let a stuck open return and so hide that it
        // was late.
        const bool inTime = returned;
        if (!inTime) close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK)); // lets a reader stuck in open go
        // Joined before the assertion, since leaving the scope with a joinable thread would end
        // the whole process.
        opener.join();
        ASSERT_TRUE(inTime) << "the open waited for a writer";
        EXPECT_FALSE(player.driver.started);
        EXPECT_EQ(player.openFailure, "not a regular file");
        EXPECT_FALSE(TrackPlayer::canOpen(path.c_str()));
    }
}

TEST_F(TrackPlayerTest, AfterAReadErrorTheDecoderIsNeverAskedAgain) {
    // The file stops being readable part-way (as a disk might), so the decoder meets a hard error
    // mid-stream; later toggles of the mute must not send the fill function back to it (after
    // some errors libvorbis divides by zero on the next read).
    std::string path = dir.path("tone.ogg");
    testsupport::writeTone(path, 44100, 2, 120000);
    std::atomic<bool> readsFail{false};
    player.openTrack(path.c_str(), &readsFail);
    ASSERT_TRUE(device.waitForWrites(4));
    // With the driver stopped, only this thread calls the fill function, so the failure starts at
    // a known point.
    player.stopTrack();
    readsFail = true;
    // Some blocks may still come from data read earlier. The tone has about 58 blocks, and 4 + 40
    // = 44 do not reach its end, so a mute within this loop can only come from the error.
    for (int i = 0; i < 40 && !player.outputMuted; ++i) fillBlock();
    ASSERT_TRUE(player.outputMuted) << "the read error did not end the track";
    // Reads work again from here, so silence cannot be put down to the file still failing.
    readsFail = false;
    for (int toggle = 0; toggle < 3; ++toggle) {
        player.toggleMute();
        EXPECT_EQ(fillBlock(), std::string(block, '\0')) << "the decoder was asked again, toggle " << toggle;
        player.toggleMute();
    }
}

TEST_F(TrackPlayerTest, MoreThanTwoChannelsIsRefused) {
    std::string path = dir.path("surround.ogg");
    testsupport::writeTone(path, 44100, 6, 10000);
    player.openTrack(path.c_str());
    EXPECT_FALSE(player.driver.started);
    EXPECT_EQ(testsupport::openCount(path), 0);
}

TEST_F(TrackPlayerTest, ALaterLinkThatChangesTheFormatEndsTheTrack) {
    std::string first = dir.path("first.ogg"), chained = dir.path("chained.ogg");
    testsupport::writeTone(first, 44100, 2, 12000);
    testsupport::writeTone(chained, 44100, 2, 12000);
    // Adds a second link at another rate to the same file; its first link matches the file decoded
    // for comparison.
    testsupport::writeTone(chained, 22050, 2, 12000, true);
    std::string expected = testsupport::decodeAll(first);
    device.setAutoPlay(true);
    player.openTrack(chained.c_str());
    ASSERT_TRUE(waitFinished());
    player.stopTrack();
    std::string got = allWritten();
    EXPECT_TRUE(got.compare(0, expected.size(), expected) == 0);
    // Silence right after the first link shows that nothing of the second was played at the wrong
    // rate.
    EXPECT_EQ(got.find_first_not_of('\0', expected.size()), std::string::npos);
}

TEST_F(TrackPlayerTest, ChangingTracksManyTimesKeepsAtMostOneFileOpen) {
    std::string a = dir.path("a.ogg"), b = dir.path("b.ogg");
    testsupport::writeTone(a, 44100, 2, 20000);
    testsupport::writeTone(b, 44100, 2, 20000);
    device.setAutoPlay(true);
    for (int i = 0; i < 500; ++i) {
        player.stopTrack();
        player.openTrack(i % 2 ? a.c_str() : b.c_str());
        // Both files are counted together, since the one just left is the one that might stay
        // open. The check comes after each change, so a leak shows at once.
        ASSERT_LE(testsupport::openCount(a) + testsupport::openCount(b), 1) << "after change " << i;
    }
}

} // namespace
