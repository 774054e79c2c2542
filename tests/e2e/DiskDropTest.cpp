// A disk's own skin and a disk dropped onto the window, through the real binary on the private X
// server. The skin is the built-in one tinted green (SkinFiles.h): the screen, over a red window
// behind, shows its pictures wherever the built-in skin's shape lets the window show, and red
// elsewhere. Drops go through the X drag-and-drop protocol as a file manager's would
// (XdndSource.h): a sound disk takes over the title, the list, the skin, the media controls and
// the sound (the track that played fades out, the new one follows bit for bit); a disk
// with a problem is said on stderr as disk.toml:LINE and in a box, and the disk that plays goes
// on; a file that is no disk is said in one line.
#include "disk/BuiltInDisk.h"
#include "disk/SkinCheck.h"
#include "pcm/PcmFade.h"
#include "platform/GifPicture.h"
#include "platform/Resources.h"
#include "tables/WindowTable.h"
#include "tests/e2e/Musicdisk.h"
#include "tests/support/OggFiles.h"
#include "tests/support/Process.h"
#include "tests/support/SessionBus.h"
#include "tests/support/SkinFiles.h"
#include "tests/support/XdndSource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace e2e {
namespace {

constexpr std::uint32_t red = 0xff0000;
constexpr const char* builtInTitle = "Glasswing Musicdisk";

// The built-in track of the row, as the build wrote it.
fs::path builtInTrack(int row) {
    return disk::builtInDisk(GLASSWING_BUILD_DIR).tracks[static_cast<std::size_t>(row)].path;
}

// The window as the skin pictures of `folder` (the built-in ones when empty) paint it, 0xRRGGBB.
std::vector<std::uint32_t> paintedSkin(const fs::path& folder) {
    // Where no picture lies (a row between two strips) the window's white background shows.
    std::vector<std::uint32_t> window(tables::windowWidth * tables::windowHeight, 0xffffff);
    for (const tables::SkinPiece& piece : tables::skinPieces) {
        std::string bytes;
        if (folder.empty()) {
            const platform::EmbeddedResource* r = platform::findResource(piece.resourceId);
            bytes.assign(reinterpret_cast<const char*>(r->bytes), r->size);
        } else {
            bytes = testsupport::readBytes((folder / disk::skinPictureName(piece)).string());
        }
        platform::Picture p;
        platform::decodeGif(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), p);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                window[(piece.y + y) * tables::windowWidth + piece.x + x] =
                    p.argb[y * p.width + x] & 0xffffff;
    }
    return window;
}

class DiskDropTest : public MusicdiskTest {
  protected:
    void TearDown() override {
        MusicdiskTest::TearDown();
        for (auto w : backgrounds) xserver->destroyWindow(w);
        backgrounds.clear();
    }
    // A disk in the folder `name` of the test's own: one track, the built-in row's file, and
    // the tinted skin when `skinned`; `trackTitle` may be too long on purpose.
    fs::path makeDisk(const std::string& name, const std::string& title, const std::string& trackTitle,
                      int row, bool skinned) {
        const fs::path folder = work.path(name);
        fs::create_directories(folder);
        fs::copy_file(builtInTrack(row), folder / "track.ogg");
        if (skinned) {
            EXPECT_TRUE(testsupport::writeTintedSkin(folder / "skin", testsupport::greenTint));
        }
        std::ofstream(folder / "disk.toml") << "title = \"" << title << "\"\n"
                                            << "scroller = \"A DROPPED DISK\"\n"
                                            << (skinned ? "skin = \"skin\"\n" : "") << "[[tracks]]\n"
                                            << "file = \"track.ogg\"\n"
                                            << "title = \"" << trackTitle << "\"\n";
        return folder;
    }
    void behindRed() { backgrounds.push_back(xserver->desktopWindow(red)); }
    // The pixels outside the strips that the screen shows otherwise than `painted` would: the
    // skin where the built-in skin's shape lets the window show, red elsewhere. -1 without a
    // picture; `report` says where the first one was.
    int wrongSkinPixels(const std::vector<std::uint32_t>& painted, std::string& report) {
        const std::vector<std::uint32_t> shape = paintedSkin({});
        auto screen = skinOnScreen();
        if (screen.empty()) return -1;
        int wrong = 0;
        for (auto [i, seen] : screen) {
            const std::uint32_t expected = shape[i] == tables::keyColour ? red : painted[i];
            if (seen == expected) continue;
            if (wrong++ == 0)
                report = "window pixel (" + std::to_string(i % tables::windowWidth) + ", " +
                         std::to_string(i / tables::windowWidth) + "): screen " + std::to_string(seen) +
                         ", expected " + std::to_string(expected);
        }
        return wrong;
    }
    bool skinShows(const fs::path& skin, std::string& report) {
        const std::vector<std::uint32_t> painted = paintedSkin(skin);
        return eventually([&] { return wrongSkinPixels(painted, report) == 0; }, 10s);
    }
    // How many pixels of the list strip are bright: the titles' letters.
    int brightInList() {
        const tables::Strip& list = tables::strips[0];
        auto shot = windowPixels();
        int bright = 0;
        for (int y = list.windowY; y < list.windowY + list.height; ++y)
            for (int x = list.windowX; x < list.windowX + list.width; ++x)
                bright += (shot[static_cast<std::size_t>(y) * tables::windowWidth + x] & 0xff) > 200;
        return bright;
    }
    // What playerctl says of the musicdisk on the test's session bus.
    std::string playerctl(std::vector<std::string> args) {
        args.insert(args.begin(), {"playerctl", "--player=glasswing"});
        std::string said = testsupport::commandOutput(args, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
        while (!said.empty() && said.back() == '\n') said.pop_back();
        return said;
    }
    bool playerctlSays(const std::vector<std::string>& args, const std::string& expected) {
        return eventually([&] { return playerctl(args) == expected; });
    }
    bool drop(const fs::path& what) {
        std::string failure;
        const bool dropped =
            testsupport::dropFiles(xserver->name(), window, 200, 200, {what.string()}, failure);
        EXPECT_TRUE(dropped) << failure;
        return dropped;
    }

    testsupport::TempDir work;
    testsupport::SessionBus bus;
    std::vector<testsupport::XWindow> backgrounds;
};

TEST_F(DiskDropTest, ADisksSkinShowsInTheBuiltInShape) {
    const fs::path folder = makeDisk("skinned", "Green Tunes", "GREEN", 0, true);
    behindRed();
    windowTitle = "Green Tunes";
    launch({}, {folder.string()});
    ASSERT_TRUE(waitForFrames());
    std::string report;
    EXPECT_TRUE(skinShows(folder / "skin", report)) << report;
}

TEST_F(DiskDropTest, ADroppedDiskTakesOverTitleListSkinAndSound) {
    // A name a file manager sends percent-encoded: a space and a letter outside ASCII.
    const fs::path folder = makeDisk("dropped tun\xC3\xA9s", "Dropped Tunes", "X", 2, true);
    behindRed();
    ASSERT_TRUE(bus.ok()) << "dbus-daemon did not start";
    launch({{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    ASSERT_TRUE(waitForFrames());
    ASSERT_TRUE(heard(audioPath, trackOpening(0)));
    const int titlesBefore = brightInList();
    ASSERT_TRUE(playerctlSays({"metadata", "xesam:album"}, builtInTitle));

    ASSERT_TRUE(drop(folder));
    EXPECT_EQ(xserver->findWindow("Dropped Tunes"), window) << musicdisk->stderrText();
    EXPECT_EQ(xserver->findWindow(builtInTitle, 0), 0u);
    EXPECT_TRUE(heard(audioPath, trackOpening(2))) << "the dropped disk's track is not heard";
    EXPECT_TRUE(playerctlSays({"metadata", "xesam:album"}, "Dropped Tunes"));
    EXPECT_TRUE(playerctlSays({"metadata", "xesam:title"}, "X"));
    // Six titles of up to 14 letters give way to one of a single letter.
    EXPECT_TRUE(eventually([&] { return brightInList() * 4 < titlesBefore; }))
        << titlesBefore << " bright list pixels before the drop, " << brightInList() << " after";
    std::string report;
    EXPECT_TRUE(skinShows(folder / "skin", report)) << report;
    EXPECT_EQ(musicdisk->stderrText().find("disk.toml:"), std::string::npos) << musicdisk->stderrText();

    // What the device played: the first track bit for bit up to the switch, its last 5 ms
    // faded out by the switch's own ramp, then the dropped disk's track from its first sound,
    // two seconds of it bit for bit.
    const std::string first = decodedTrack(0), track = decodedTrack(2);
    auto firstSound = [](const std::string& pcm) {
        const std::size_t sound = pcm.find_first_not_of('\0');
        return sound - sound % 4;
    };
    const std::size_t twoSeconds = 2 * 44100 * 4;
    ASSERT_TRUE(heard(audioPath, track.substr(firstSound(track) + twoSeconds, 4096)));
    key("Escape");
    ASSERT_TRUE(musicdisk->waitExit(10s).has_value()) << "the musicdisk hung after the drop";
    const std::string played = readFile(audioPath);
    const std::size_t at = played.find(track.substr(firstSound(track), 44100 * 4));
    ASSERT_NE(at, std::string::npos)
        << "the first second of the dropped disk's track was not played as decoded";
    ASSERT_GE(played.size(), at + twoSeconds);
    EXPECT_EQ(played.compare(at, twoSeconds, track, firstSound(track), twoSeconds), 0)
        << "its track did not play on unbroken";
    const std::size_t start = firstSound(played),
                      ramp = static_cast<std::size_t>(platform::fadeFrames(44100));
    ASSERT_GE(at, start + ramp * 4);
    std::string ending = first.substr(firstSound(first), at - start);
    platform::applyFade(reinterpret_cast<std::int16_t*>(ending.data() + ending.size() - ramp * 4),
                        static_cast<int>(ramp), 2, 0, static_cast<int>(ramp), platform::FadeDirection::Out);
    EXPECT_EQ(played.compare(start, at - start, ending), 0)
        << "the first track did not end in the switch's fade";
}

TEST_F(DiskDropTest, WhatIsNoSoundDiskLeavesTheDiskPlaying) {
    const fs::path bad = makeDisk("bad", "Bad Tunes", "A TITLE FAR TOO LONG", 2, false);
    launch();
    ASSERT_TRUE(waitForFrames());
    ASSERT_TRUE(heard(audioPath, trackOpening(0)));

    // A file that is no disk: one line, nothing else.
    ASSERT_TRUE(drop(bad / "track.ogg"));
    EXPECT_TRUE(eventually([&] {
        return musicdisk->stderrText().find("is not a disk") != std::string::npos;
    })) << musicdisk->stderrText();
    EXPECT_EQ(xserver->findWindow("Disk not opened", 500), 0u) << "a box for a file that is no disk";

    // A disk with a problem: its line, as a start on it says it, and a box.
    testsupport::ChildProcess start({GLASSWING_BINARY, bad.string()}, {{"DISPLAY", ""}});
    ASSERT_EQ(start.waitExit(30s).value_or(-1), 2);
    const std::string said = start.stderrText();
    ASSERT_EQ(said.rfind("disk.toml:", 0), 0u) << said;
    const std::size_t heardBefore = readFile(audioPath).size();
    ASSERT_TRUE(drop(bad / "disk.toml"));
    EXPECT_TRUE(eventually([&] { return musicdisk->stderrText().find(said) != std::string::npos; }))
        << musicdisk->stderrText();
    EXPECT_NE(xserver->findWindow("Disk not opened"), 0u) << "no box for a disk with a problem";

    EXPECT_EQ(xserver->findWindow(builtInTitle, 0), window) << "the title changed";
    const std::string first = decodedTrack(0);
    const std::size_t later = heardBefore + 2 * 44100 * 4;
    ASSERT_LT(later + 4096, first.size());
    EXPECT_TRUE(heard(audioPath, first.substr(later, 4096))) << "the first track did not play on";
    EXPECT_GE(readFile(audioPath).size(), later) << "the device was opened again";
    EXPECT_TRUE(musicdisk->running());
}

} // namespace
} // namespace e2e
