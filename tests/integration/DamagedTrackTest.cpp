// Damaged tracks played for real: a sweep long enough that the damage lies well past the header
// pages, so the decoder meets it mid-stream. Each case must open, play what can be decoded (the
// same as a plain decode that skips gaps and stops at the first error), end with the end-of-track
// signal once, and never stall in silence.
#include "audio/TrackPlayer.h"
#include "tests/support/FakeWaveDevice.h"
#include "tests/support/OggFiles.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace audio;

namespace {

constexpr std::size_t block = 8192; // bytes the driver asks for per buffer
constexpr long rate = 44100;
constexpr long frames = 6 * rate;
// Enough blocks for the whole sweep and then some: a case that needs more has stalled.
constexpr int blockLimit = static_cast<int>(frames * 4 / block) + 50;

class DamagedTrackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        player.driver.output = &device;
        testsupport::writeSweep(intactPath, rate, 2, frames);
        intact = testsupport::readBytes(intactPath);
        pages = testsupport::oggPages(intact);
        reference = testsupport::decodeAll(intactPath);
        ASSERT_GT(pages.size(), 6u);
    }
    void TearDown() override { player.closeOutput(); }

    // Plays the file: the driver's first pass, then the fill function block by block until the
    // end is signalled. Returns everything delivered; `ends` counts the end signals.
    std::string play(const std::string& path, int& ends) {
        player.outputMuted = false, player.trackFinished = false;
        const std::size_t earlier = device.writtenData().size();
        player.openTrack(path.c_str());
        EXPECT_TRUE(player.openFailure.empty()) << "the damaged track did not open";
        if (!player.openFailure.empty()) return {};
        EXPECT_TRUE(device.waitForWrites(earlier + 4));
        player.stopTrack();
        std::string out;
        const std::vector<std::string> written = device.writtenData();
        for (std::size_t i = earlier; i < written.size(); ++i) out += written[i];
        ends = player.trackFinished ? 1 : 0;
        for (int i = 0; i < blockLimit; ++i) {
            player.trackFinished = false;
            std::string b(block, '\x55');
            int count = static_cast<int>(block / 2);
            PcmFillCallback(&player, &count, b.data());
            out += b;
            ends += player.trackFinished ? 1 : 0;
        }
        return out;
    }
    // The intact file's pages [first, last) joined.
    std::string joined(std::size_t first, std::size_t last) const {
        std::string out;
        for (std::size_t i = first; i < last && i < pages.size(); ++i) out += pages[i];
        return out;
    }

    testsupport::TempDir dir;
    std::string intactPath = dir.path("sweep.ogg");
    std::string intact, reference;
    std::vector<std::string> pages;
    testsupport::FakeWaveDevice device;
    TrackPlayer player;
};

TEST_F(DamagedTrackTest, PlaysWhatDecodesAndEndsOnce) {
    struct Case {
        const char* name;
        std::function<std::string()> damage;
        bool reachesTheEnd; // whether the sweep's last quarter second is still heard
    };
    const std::size_t middle = intact.size() / 2;
    const Case cases[] = {
        {"truncated", [&] { return intact.substr(0, intact.size() * 3 / 5); }, false},
        {"garbage mid-stream",
         [&] {
             std::string d = intact;
             for (std::size_t i = middle; i < middle + 3000; ++i) d[i] = static_cast<char>(i * 131 >> 3);
             return d;
         },
         true},
        {"bit flips mid-stream",
         [&] {
             std::string d = intact;
             for (std::size_t i = middle; i < intact.size() * 4 / 5; i += 4099)
                 d[i] = static_cast<char>(d[i] ^ 0x10);
             return d;
         },
         true},
        {"a hole of one page",
         [&] { return joined(0, pages.size() / 2) + joined(pages.size() / 2 + 1, pages.size()); }, true},
    };
    const std::string tail = reference.substr(reference.size() - rate / 4 * 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.path(std::string(c.name) + ".ogg");
        std::ofstream(path, std::ios::binary) << c.damage();
        const std::string expected = testsupport::decodeAll(path);
        ASSERT_GT(expected.size(), reference.size() / 3) << "the damage reached the headers";
        int ends = 0;
        std::string got = play(path, ends);
        EXPECT_EQ(ends, 1);
        ASSERT_GE(got.size(), expected.size());
        EXPECT_TRUE(got.compare(0, expected.size(), expected) == 0) << "not what the decoder gives";
        EXPECT_EQ(got.find_first_not_of('\0', expected.size()), std::string::npos) << "sound after the end";
        EXPECT_EQ(got.find(tail) != std::string::npos, c.reachesTheEnd) << "the sweep's last quarter second";
    }
}

TEST_F(DamagedTrackTest, ALongRunOfPagesThatDecodeToNothingEndsTheTrack) {
    // Two thousand pages that are each a gap and nothing else, then the rest of the sweep: far
    // more than the fill function skips in one block, so block after block decodes to nothing.
    const std::size_t cut = pages.size() / 2;
    std::string damaged = joined(0, cut);
    const unsigned char* header = reinterpret_cast<const unsigned char*>(pages[cut].data());
    long serial = header[14] | header[15] << 8 | header[16] << 16 | static_cast<long>(header[17]) << 24;
    for (long i = 0; i < 2000; ++i) damaged += testsupport::holePage(serial, 100000 + 2 * i);
    damaged += joined(cut, pages.size());
    std::string path = dir.path("holes.ogg");
    std::ofstream(path, std::ios::binary) << damaged;

    int ends = 0;
    std::string got = play(path, ends);
    EXPECT_EQ(ends, 1);
    // What precedes the run plays as it decodes; the sweep after it is never reached.
    std::string lastHeard = got.substr(0, got.find_last_not_of('\0') + 1);
    EXPECT_TRUE(reference.compare(0, lastHeard.size(), lastHeard) == 0) << "not the sweep's beginning";
    EXPECT_LT(lastHeard.size(), reference.size() * 3 / 4);
    EXPECT_EQ(got.find(reference.substr(reference.size() - rate)), std::string::npos)
        << "the track went on past the run instead of ending";
}

} // namespace
