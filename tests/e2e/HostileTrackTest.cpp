// Track files that would once hold the user-interface thread or the sound: a FIFO named like a
// track, a chained stream of thousands of links, whose open reads through every link, a track
// followed by gigabytes of zeros, and damaged tracks stepped through quickly. The window must go
// on drawing and take keys while they are dealt with, and the sound device must keep opening.
#include "tables/WindowTable.h"
#include "tests/e2e/Musicdisk.h"
#include "tests/support/BuiltInTracks.h"
#include "tests/support/OggFiles.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace e2e {
namespace {

// Links enough that reading the chain through takes seconds: each link is a stream with headers
// of its own, all read by the open.
constexpr int chainLinks = 3000;
constexpr long framesPerLink = 1024;
// Frames the window must show while the chain is being opened (seconds: dozens of frames, a few
// even under ThreadSanitizer); the loop that draws them is the one that handles keys. Were the
// open to hold that loop, only the frames between its end and the first sound would show: two
// or three.
constexpr int framesDuringOpen = 10;

class HostileTrackTest : public MusicdiskTest {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(work.path("tracks"));
        for (int row = 0; row < testsupport::builtInTrackCount(); ++row)
            testsupport::writeTone(work.path(testsupport::builtInTracks()[row].file), 44100, 2, 44100 * 4,
                                   false,
                                   1.5 + 0.25 * row); // none is the chain's tone (pitch 1)
        workDir = work.path("");
    }
    // Whether the musicdisk has `path` open.
    bool holdsOpen(const std::string& path) {
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator("/proc/" + std::to_string(musicdisk->pid()) + "/fd", error))
            if (std::filesystem::read_symlink(entry.path(), error) == path) return true;
        return false;
    }
    // The list strip as the screen shows it.
    std::vector<std::uint32_t> listStrip() {
        int x = 0, y = 0, w = 0, h = 0;
        xserver->geometry(window, x, y, w, h);
        const tables::Strip& s = tables::strips[0];
        return xserver->screenshot(x + s.windowX, y + s.windowY, s.width, s.height);
    }

    testsupport::TempDir work;
};

TEST_F(HostileTrackTest, AFifoNamedLikeATrackIsPassedOverAndEscapeStillQuits) {
    const std::string fifo = work.path(testsupport::builtInTracks()[0].file);
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    launch();
    ASSERT_TRUE(waitForFrames()) << "the window froze; stderr: " << musicdisk->stderrText();
    EXPECT_TRUE(eventually([&] {
        return musicdisk->stderrText().find("not a regular file") != std::string::npos;
    })) << musicdisk->stderrText();
    key("Escape");
    const std::optional<int> status = musicdisk->waitExit(10s);
    ASSERT_TRUE(status.has_value()) << "Escape was not handled";
    EXPECT_EQ(*status, 1);
}

TEST_F(HostileTrackTest, FramesAndKeysGoOnWhileAManyLinkTrackOpens) {
    const std::string chained =
        std::filesystem::canonical(work.path(testsupport::builtInTracks()[1].file)).string();
    std::filesystem::remove(chained);
    testsupport::writeChain(chained, chainLinks, framesPerLink);
    // Every link of the chain is this tone (decoding the whole chain would open it once more).
    const std::string link = work.path("link.ogg");
    testsupport::writeTone(link, 44100, 2, framesPerLink);
    const std::string sound = testsupport::decodeAll(link);
    const std::string probe = sound.substr(sound.find_first_not_of('\0') / 4 * 4, 2048);
    ASSERT_EQ(probe.size(), 2048u);
    launch();
    ASSERT_TRUE(waitForFrames());
    key("Down"); // the slide lands on the chained track three frames later
    ASSERT_TRUE(eventually([&] { return holdsOpen(chained); })) << "the chained track was never opened";
    int frames = 0;
    std::vector<std::uint32_t> last = listStrip();
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (frames < framesDuringOpen && std::chrono::steady_clock::now() < deadline &&
           readFile(audioPath).find(probe) == std::string::npos) {
        std::vector<std::uint32_t> shown = listStrip();
        if (shown != last) ++frames;
        last = std::move(shown);
    }
    EXPECT_EQ(frames, framesDuringOpen) << "the window stood still while the chained track opened";
    key("Escape");
    const std::optional<int> status = musicdisk->waitExit(10s);
    ASSERT_TRUE(status.has_value()) << "Escape was not handled";
    EXPECT_EQ(*status, 1);
}

// A whole track followed by 4 GiB of zeros (a sparse file): its open would scan every byte for
// the last page. It is said on stderr and passed over, and the next track plays.
TEST_F(HostileTrackTest, ATrackFollowedByGigabytesOfZerosIsSaidAndPassedOver) {
    const std::string padded = work.path(testsupport::builtInTracks()[0].file);
    std::filesystem::resize_file(padded, std::filesystem::file_size(padded) + (4ull << 30));
    const std::string next = testsupport::decodeAll(work.path(testsupport::builtInTracks()[1].file));
    launch();
    ASSERT_TRUE(waitForFrames());
    EXPECT_TRUE(heard(audioPath, next.substr(next.size() / 2 / 4 * 4, 4096)))
        << "the next track was not played; stderr: " << musicdisk->stderrText();
    EXPECT_NE(musicdisk->stderrText().find(testsupport::builtInTracks()[0].file), std::string::npos)
        << musicdisk->stderrText();
    key("Escape");
    const std::optional<int> status = musicdisk->waitExit(10s);
    ASSERT_TRUE(status.has_value()) << "Escape was not handled";
    EXPECT_EQ(*status, 1);
}

// Down pressed quickly over and over, through tracks that are cut short or no tracks at all, on
// SDL's paced dummy output: every track change closes and opens the sound device, and it must
// open every time.
TEST_F(HostileTrackTest, QuickDownsThroughDamagedTracksKeepTheSoundDeviceOpening) {
    for (int row : {1, 3}) {
        const std::string path = work.path(testsupport::builtInTracks()[row].file);
        const std::string bytes = testsupport::readBytes(path);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 3);
    }
    std::ofstream(work.path(testsupport::builtInTracks()[5].file), std::ios::trunc) << "not a sound file";
    launch({{"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_TRUE(waitForFrames());
    std::vector<std::string> presses{"key", "--delay", "40"};
    presses.insert(presses.end(), 20, "Down");
    xserver->xdotool(presses);
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(musicdisk->stderrText().find("waveOutOpen() failed"), std::string::npos)
        << musicdisk->stderrText();
    key("Escape");
    const std::optional<int> status = musicdisk->waitExit(10s);
    ASSERT_TRUE(status.has_value()) << "Escape was not handled";
    EXPECT_EQ(*status, 1);
}

} // namespace
} // namespace e2e
