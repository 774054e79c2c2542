// The Windows build as a user would meet it, under Wine on a private Xvfb: glasswing.exe of the
// Windows build folder, started there with the tracks beside it, its sound going to SDL's disk
// writer. It must be placed as the Linux build is, show on the screen outside the strips what the
// Linux build shows, play the track sample for sample and take the keys as the Linux one does;
// and a released disk must play from its unpacked archives.
// Wine's prefix and settings come from the environment (scripts/windows-test.sh prepares them).
#include "app/CommandLine.h"
#include "app/SessionState.h"
#include "platform/Files.h"
#include "tables/LoudnessTable.h"
#include "tables/WindowTable.h"
#include "tests/e2e/Musicdisk.h"
#include "tests/support/OggFiles.h"
#include "tests/support/TrackFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace e2e {
namespace {

// The Windows build's remembered session inside Wine's prefix: %APPDATA%\Glasswing\state, where
// APPDATA is the roaming folder of the Unix user's Wine profile (Wine sets it from the profile,
// whatever the Unix environment says).
std::filesystem::path windowsSessionFolder() {
    const char* prefix = std::getenv("WINEPREFIX");
    const std::filesystem::path wine = prefix ? prefix : std::string(std::getenv("HOME")) + "/.wine";
    return wine / "drive_c/users" / getpwuid(getuid())->pw_name / "AppData/Roaming" /
           platform::ConfigFolderTable::windowsFolder;
}

class WineSmokeTest : public MusicdiskTest {
  protected:
    void TearDown() override {
        MusicdiskTest::TearDown();
        std::filesystem::remove_all(windowsSessionFolder());
    }
    // Starts glasswing.exe (by default the Windows build's, in its folder) under Wine, as on its
    // first start (nothing remembered); a start of Wine takes longer than one of the Linux build.
    void launchWindows(std::map<std::string, std::string> env = {},
                       const std::string& exe = std::string(GLASSWING_WINDOWS_BUILD) + "/glasswing.exe",
                       const std::string& folder = GLASSWING_WINDOWS_BUILD) {
        std::filesystem::remove_all(windowsSessionFolder());
        binary = GLASSWING_WINE;
        workDir = folder;
        windowTimeoutMs = 60000;
        launch(std::move(env), {exe});
    }
    // Waits until the first second in from the track's first sound has reached the device.
    void expectHeard(const std::string& track) {
        std::size_t sound = track.find_first_not_of('\0');
        sound -= sound % 4;
        ASSERT_TRUE(heard(audioPath, track.substr(sound + 44100 * 4, 4096), 60s)) << musicdisk->stderrText();
    }
    void expectEndOnEscape() {
        ASSERT_TRUE(waitForFrames());
        key("Escape");
        auto status = musicdisk->waitExit(30s);
        ASSERT_TRUE(status.has_value()) << "Escape did not end it; stderr: " << musicdisk->stderrText();
        EXPECT_EQ(*status, 1);
    }
    // The window is made at the canvas size, then sized and moved, in two steps.
    void expectPlacedCentred() {
        int x = 0, y = 0, w = 0, h = 0;
        EXPECT_TRUE(eventually([&] {
            return xserver->geometry(window, x, y, w, h) && w == tables::windowWidth &&
                   h == tables::windowHeight && x == (screenWidth - tables::windowWidth) / 2 &&
                   y == (screenHeight - tables::windowHeight) / 2;
        })) << "the window is "
            << w << " x " << h << " at (" << x << ", " << y << ")";
    }
};

enum class Desktop { Bare, Compositor };

// What the screen shows outside the strips over a red window behind, with and without a
// compositor: the key's pixels cut out, the rest the skin, blended at the window's opacity where
// a compositor runs. The Linux build's screen is the reference, on the same server and set-up.
class WineScreenTest : public WineSmokeTest, public ::testing::WithParamInterface<Desktop> {
  protected:
    void TearDown() override {
        WineSmokeTest::TearDown();
        compositor.reset();
        if (behind != 0) xserver->destroyWindow(behind);
    }
    // The screen over the window's place outside the strips, keyed by window pixel index. Read
    // straight from the root window: `xwd -root` composes a screen whose windows use more than one
    // colour map window by window and shows their cut-out pixels black, and Wine gives each of its
    // windows a colour map of its own.
    std::map<int, std::uint32_t> screenOutsideStrips() {
        std::vector<std::uint32_t> shot = windowPixels();
        std::map<int, std::uint32_t> out;
        if (shot.size() != static_cast<std::size_t>(tables::windowWidth) * tables::windowHeight) return out;
        for (int y = 0; y < tables::windowHeight; ++y)
            for (int x = 0; x < tables::windowWidth; ++x)
                if (!inStrip(x, y)) out[y * tables::windowWidth + x] = shot[y * tables::windowWidth + x];
        return out;
    }
    // The same picture twice in a row: the window is painted and shaped and the compositor done.
    std::map<int, std::uint32_t> settledScreen() {
        std::map<int, std::uint32_t> last, now;
        eventually([&] {
            last = std::move(now);
            now = screenOutsideStrips();
            return !now.empty() && now == last;
        });
        return now;
    }

    std::unique_ptr<testsupport::ChildProcess> compositor;
    testsupport::XWindow behind = 0;
};

TEST_P(WineScreenTest, ShowsTheLinuxBuildsScreenOutsideTheStrips) {
    constexpr std::uint32_t red = 0xff0000;
    if (GetParam() == Desktop::Compositor) {
        compositor = std::make_unique<testsupport::ChildProcess>(
            std::vector<std::string>{"picom", "--backend", "xrender", "--config", "/dev/null"},
            std::map<std::string, std::string>{{"DISPLAY", xserver->name()}});
        ASSERT_TRUE(xserver->selectionOwned("_NET_WM_CM_S0")) << compositor->stderrText();
    }
    behind = xserver->desktopWindow(red);
    launch();
    ASSERT_TRUE(waitForFrames()) << musicdisk->stderrText();
    const std::map<int, std::uint32_t> linux = settledScreen();
    ASSERT_FALSE(linux.empty());
    // Without pixels that show what lies behind the comparison would not see the key at work.
    ASSERT_TRUE(
        std::any_of(linux.begin(), linux.end(), [&](const auto& pixel) { return pixel.second == red; }));
    musicdisk.reset();
    std::filesystem::remove_all(configHome); // a first start again, with nothing remembered
    configHome.clear();

    launchWindows();
    expectPlacedCentred();
    ASSERT_TRUE(waitForFrames()) << musicdisk->stderrText();
    std::map<int, std::uint32_t> windows;
    if (eventually([&] { return (windows = screenOutsideStrips()) == linux; })) return;
    int differing = 0, first = -1;
    for (auto [i, pixel] : linux)
        if (windows.count(i) == 0 || windows.at(i) != pixel) {
            differing++;
            if (first < 0) first = i;
        }
    ADD_FAILURE() << differing << " of " << linux.size() << " pixels differ, the first at ("
                  << first % tables::windowWidth << ", " << first / tables::windowWidth << "): " << std::hex
                  << (windows.count(first) ? windows.at(first) : 0u) << " under Wine, " << linux.at(first)
                  << " on Linux";
}

INSTANTIATE_TEST_SUITE_P(Desktops, WineScreenTest, ::testing::Values(Desktop::Bare, Desktop::Compositor),
                         [](const auto& info) { return info.param == Desktop::Bare ? "Bare" : "Picom"; });

TEST_F(WineSmokeTest, PlaysTheFirstTrackSampleForSampleAndEndsWithOneOnEscape) {
    launchWindows();
    expectPlacedCentred();
    const std::string track = decodedTrack(0);
    expectHeard(track);
    expectEndOnEscape();
    std::size_t sound = track.find_first_not_of('\0');
    sound -= sound % 4;
    // What the device played starts with the track's first second, after any silence SDL played
    // before the first buffer arrived.
    std::string played = readFile(audioPath);
    std::size_t start = played.find_first_not_of('\0');
    ASSERT_NE(start, std::string::npos) << "only silence was played";
    start -= start % 4;
    ASSERT_GE(played.size() - start, 44100u * 4);
    int differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < 44100 * 4; i += 2)
        if (played.compare(start + i, 2, track, sound + i, 2) != 0 && differing++ == 0) first = i / 2;
    EXPECT_EQ(differing, 0) << "samples differ from the reference decode, the first at sample " << first;
}

// A musician's disk: an Ogg sweep, long enough that no start reaches the next track (on Windows
// the disk writer takes one stream at a time), and a module; its second title as given.
// `keys` go after the title (a levelling, say).
void writeDisk(const std::filesystem::path& disk, const std::string& secondTitle,
               const std::string& keys = "") {
    std::filesystem::create_directories(disk / "music");
    testsupport::writeSweep((disk / "music/sweep.ogg").string(), 44100, 2, 20 * 44100);
    testsupport::writeBytes((disk / "music/tune.mod").string(), testsupport::protrackerModule(32, false));
    std::ofstream(disk / "disk.toml") << "title = \"Wine: A Disk\"\n"
                                      << keys
                                      << "[[tracks]]\nfile = \"music/sweep.ogg\"\ntitle = \"SWEEP\"\n"
                                         "[[tracks]]\nfile = \"music/tune.mod\"\ntitle = \""
                                      << secondTitle << "\"\n";
}

// scripts/disk-release.sh of the disk into `out`, from the Linux and the Windows build at hand.
std::optional<int> release(const std::filesystem::path& disk, const std::filesystem::path& out,
                           std::string& stderrText) {
    testsupport::ChildProcess script(
        {std::string(GLASSWING_SOURCE_DIR) + "/scripts/disk-release.sh", disk.string(), out.string()},
        {{"GLASSWING_BUILD_RELEASE", std::filesystem::path(GLASSWING_BINARY).parent_path().string()},
         {"GLASSWING_BUILD_WINDOWS", GLASSWING_WINDOWS_BUILD}});
    const std::optional<int> status = script.waitExit(120s);
    stderrText = script.stderrText();
    return status;
}

// A disk as a musician ships it, released and both archives unpacked. The Windows one's
// glasswing.exe under Wine, started from another folder as a shortcut may start it, and the
// Linux one's start.sh each open the disk's window (its title) and play its first track.
TEST_F(WineSmokeTest, AReleasedDiskPlaysFromEachArchive) {
    testsupport::TempDir dir;
    const std::filesystem::path disk = dir.path("my disk"), out = dir.path("out");
    // Played as decoded, so that what the device gets is the decode itself; the figures ship all
    // the same.
    writeDisk(disk, "TUNE", "loudness = \"off\"\n");
    std::string said;
    ASSERT_EQ(release(disk, out, said), 0) << said;
    ASSERT_EQ(testsupport::runCommand(
                  {"tar", "-C", out.string(), "-xzf", (out / "Wine-A-Disk-linux-x86_64.tar.gz").string()}),
              0);
    ASSERT_EQ(testsupport::runCommand(
                  {"unzip", "-q", (out / "Wine-A-Disk-windows.zip").string(), "-d", out.string()}),
              0);
    // Each archive's disk carries its tracks' loudness, as the check measured it.
    for (const char* unpacked : {"Wine-A-Disk-linux-x86_64", "Wine-A-Disk-windows"})
        EXPECT_TRUE(std::filesystem::is_regular_file(out / unpacked / "disk" /
                                                     tables::loudnessCacheLimits.shippedFileName))
            << unpacked;
    const std::string track = testsupport::decodeAll((disk / "music/sweep.ogg").string());
    windowTitle = "Wine: A Disk";

    {
        SCOPED_TRACE("the Windows zip");
        ASSERT_NO_FATAL_FAILURE(
            launchWindows({}, (out / "Wine-A-Disk-windows/glasswing.exe").string(), out.string()));
        ASSERT_NO_FATAL_FAILURE(expectHeard(track));
        ASSERT_NO_FATAL_FAILURE(expectEndOnEscape());
    }
    // The Linux one second: after a Linux window has gone, with no window manager to hand the
    // focus on, Wine's window was not given the keys.
    musicdisk.reset();
    std::filesystem::remove(audioPath);
    SCOPED_TRACE("the Linux archive");
    binary = (out / "Wine-A-Disk-linux-x86_64/start.sh").string();
    workDir = out.string();
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(expectHeard(track));
    expectEndOnEscape();
}

// A disk with a problem is not shipped: the check's line and status, and no archive.
TEST(WineReleaseTest, ADiskWithAProblemIsNotReleased) {
    testsupport::TempDir dir;
    const std::filesystem::path disk = dir.path("my disk"), out = dir.path("out");
    writeDisk(disk, "A TITLE FAR TOO LONG");
    std::string said;
    EXPECT_EQ(release(disk, out, said), 2);
    EXPECT_NE(said.find("disk.toml:7: the title of track 2 has 20 characters"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(out / "Wine-A-Disk-windows.zip"));
    EXPECT_FALSE(std::filesystem::exists(out / "Wine-A-Disk-linux-x86_64.tar.gz"));
}

// Hostile disks given to the release: what ships holds nothing from outside the disk (a secret
// file beside it, linked from inside), no hidden folder, link, FIFO or device, whatever path the
// disk is given by ('@' in it, a symbolic link to it), and is named within the bound however long
// the title; a disk that cannot ship is told in a line and makes no archive.
TEST(WineReleaseTest, AHostileDiskShipsNothingFromOutsideIt) {
    namespace fs = std::filesystem;
    constexpr const char* marker = "SECRET-OUTSIDE-THE-DISK-77c3";
    testsupport::TempDir dir;
    const fs::path disk = dir.path("a@b/my disk"), given = dir.path("given"), out = dir.path("out");
    writeDisk(disk, "TUNE");
    std::string manifest = readFile((disk / "disk.toml").string());
    manifest.replace(manifest.find("Wine: A Disk"), 12, std::string(300, 'W'));
    std::ofstream(disk / "disk.toml") << manifest;
    std::ofstream(dir.path("secret.txt")) << marker;
    fs::create_directories(disk / ".git");
    std::ofstream(disk / ".git/draft") << marker;
    fs::create_symlink(dir.path("secret.txt"), disk / "secret.txt");
    fs::create_symlink("/dev/zero", disk / "zero.ogg");
    fs::create_directory_symlink(".", disk / "loop");
    ASSERT_EQ(mkfifo((disk / "fifo.ogg").c_str(), 0600), 0);
    fs::create_directory_symlink(disk, given);

    std::string said;
    EXPECT_EQ(release(given / "music/..", given / "out", said), 2) << "an OUT_DIR inside the disk";
    EXPECT_NE(said.find("would land inside the disk"), std::string::npos) << said;
    ASSERT_EQ(release(given, out, said), 0) << said;
    for (const char* left : {".git", "secret.txt", "zero.ogg", "loop", "fifo.ogg"})
        EXPECT_NE(said.find(std::string("left out ") + left + ":"), std::string::npos)
            << left << ": " << said;
    EXPECT_EQ(rawControl(said), "");
    std::vector<fs::path> archives;
    for (const auto& entry : fs::directory_iterator(out)) archives.push_back(entry.path());
    ASSERT_EQ(archives.size(), 2u);
    for (const fs::path& archive : archives) {
        SCOPED_TRACE(archive.filename().string());
        EXPECT_LT(archive.filename().string().size(), 100u);
        const fs::path unpacked = dir.path("unpacked-" + archive.filename().string());
        fs::create_directories(unpacked);
        const bool zip = archive.extension() == ".zip";
        ASSERT_EQ(
            testsupport::runCommand(
                zip ? std::vector<std::string>{"unzip", "-q", archive.string(), "-d", unpacked.string()}
                    : std::vector<std::string>{"tar", "-C", unpacked.string(), "-xzf", archive.string()}),
            0);
        int tracks = 0;
        for (const auto& entry : fs::recursive_directory_iterator(unpacked)) {
            const fs::file_type type = fs::symlink_status(entry.path()).type();
            EXPECT_TRUE(type == fs::file_type::regular || type == fs::file_type::directory) << entry.path();
            EXPECT_NE(entry.path().filename(), ".git");
            if (type == fs::file_type::regular) {
                EXPECT_EQ(readFile(entry.path().string()).find(marker), std::string::npos) << entry.path();
            }
            tracks += entry.path().filename() == "sweep.ogg" || entry.path().filename() == "tune.mod";
        }
        EXPECT_EQ(tracks, 2) << "the disk's own tracks are missing";
    }

    // Disks that cannot ship, each told: a name Windows cannot open, and a manifest nested deep.
    std::string deep = "a";
    for (int i = 0; i < 100000; ++i) deep += ".a";
    const std::pair<std::string, std::string> refused[] = {
        {"[[tracks]]\nfile = \"music/nul.ogg\"\ntitle = \"NUL\"\n", "Windows keeps the name 'nul.ogg'"},
        {deep + " = 1\n", "a key of more than"},
    };
    for (const auto& [more, line] : refused) {
        SCOPED_TRACE(line);
        const fs::path broken = dir.path("broken"), nowhere = dir.path("nowhere");
        fs::remove_all(broken);
        writeDisk(broken, "TUNE");
        fs::copy_file(broken / "music/sweep.ogg", broken / "music/nul.ogg");
        std::ofstream(broken / "disk.toml", std::ios::app) << more;
        EXPECT_EQ(release(broken, nowhere, said), 2);
        EXPECT_NE(said.find(line), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(nowhere) && !fs::is_empty(nowhere));
    }
}

// Without the disk writer: on Windows SDL opens its file for one writer only, and the next
// track's stream opens while the last one's is still being let go.
TEST_F(WineSmokeTest, DownSelectsTheNextTitle) {
    launchWindows({{"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_TRUE(waitForFrames()) << musicdisk->stderrText();
    key("Down");
    key("Escape");
    auto status = musicdisk->waitExit(30s);
    ASSERT_TRUE(status.has_value()) << "Escape did not end it";
    EXPECT_EQ(*status, 1);
    // The remembered session, in the Windows user's roaming application data, names the row Down
    // stepped to.
    const std::string state = readFile((windowsSessionFolder() / app::SessionStateTable::fileName).string());
    EXPECT_NE(state.find("\nrow 1\n"), std::string::npos) << state;
}

// The windowed program's text reaches the parent's output as the Linux build's does: the help
// (naming the Windows session folder) and the version on stdout, a refused option's usage on
// stderr.
TEST(WineCommandLineTest, AnswersOnTheParentsStreams) {
    const std::string exe = std::string(GLASSWING_WINDOWS_BUILD) + "/glasswing.exe";
    const std::map<std::string, std::string> noDisplay{{"DISPLAY", ""}};
    std::string version = app::versionText();
    version.insert(version.size() - 1, "\r"); // stdout is in text mode on Windows
    EXPECT_EQ(testsupport::commandOutput({GLASSWING_WINE, exe, "--version"}, noDisplay), version);
    EXPECT_NE(testsupport::commandOutput({GLASSWING_WINE, exe, "--help"}, noDisplay)
                  .find(std::string("%APPDATA%\\") + platform::ConfigFolderTable::windowsFolder),
              std::string::npos);
    testsupport::ChildProcess refused({GLASSWING_WINE, exe, "--bogus"}, noDisplay);
    auto status = refused.waitExit(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, app::CommandLineTable::statusUsage);
    EXPECT_NE(refused.stderrText().find("Usage:"), std::string::npos) << refused.stderrText();
}

} // namespace
} // namespace e2e
