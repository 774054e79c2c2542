// Disks from a stranger, crafted as a hostile tester would, through the real binary: checked with
// --check and started on a 1 MiB stack (as some systems give), dropped onto the running window
// three hundred at a time, and a track swapped for a link out of the disk while the disk plays.
// None may crash the musicdisk, put a raw control character on stderr or in a box, open a file
// outside the disk, put up more than one box or hold a check: each is told in a clear line.
#include "tables/DecoderTable.h"
#include "tables/DiskTable.h"
#include "tests/e2e/Musicdisk.h"
#include "tests/support/BuiltInTracks.h"
#include "tests/support/OggFiles.h"
#include "tests/support/Process.h"
#include "tests/support/TrackFiles.h"
#include "tests/support/XdndSource.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace e2e {
namespace {

// The stack the binary runs on: 1 MiB, where 20,000 parts of a key once overflowed it.
const std::string smallStack = "--stack=" + std::to_string(1 << 20);
// A hang guard only: every check here ends in well under a second.
constexpr auto hangGuard = 60s;
constexpr const char* boxCaption = "Disk not opened";

struct Exit {
    int status;
    std::string err;
};

// glasswing ARGS with no display, on the small stack.
Exit glasswing(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"prlimit", smallStack, GLASSWING_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    testsupport::ChildProcess child(argv,
                                    {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    const std::optional<int> status = child.waitExit(hangGuard);
    if (!status) child.kill();
    return {status.value_or(-1), child.stderrText()};
}

// Whether anything opened the file since the watch began (inotify sees every open; a look at
// where a link leads is none).
class OpenWatch {
  public:
    explicit OpenWatch(const fs::path& file)
        : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), watch(inotify_add_watch(fd, file.c_str(), IN_OPEN)) {}
    ~OpenWatch() { close(fd); }
    bool ok() const { return fd >= 0 && watch >= 0; }
    bool opened() {
        alignas(inotify_event) char events[4096];
        return read(fd, events, sizeof events) > 0;
    }

  private:
    int fd, watch;
};

std::string parts(int count) {
    std::string key = "a";
    for (int i = 1; i < count; ++i) key += ".a";
    return key;
}

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class HostileDiskTest : public MusicdiskTest {
  protected:
    void SetUp() override {
        fs::create_directories(outside());
        fs::copy_file(track(0), outside() / "secret.ogg");
    }
    fs::path outside() const { return fs::path(work.path("outside")); }
    static fs::path track(int row) {
        return fs::path(GLASSWING_BUILD_DIR) /
               testsupport::builtInTracks()[static_cast<std::size_t>(row)].file;
    }
    // A disk folder `name` with the track "track.ogg" and `manifest` as its disk.toml.
    fs::path makeDisk(const std::string& name, const std::string& manifest) {
        const fs::path folder = work.path(name);
        fs::create_directories(folder);
        fs::copy_file(track(1), folder / "track.ogg", fs::copy_options::overwrite_existing);
        writeText(folder / tables::manifestName, manifest);
        return folder;
    }
    // The boxes this musicdisk has up: the processes it started to show one, each with the text
    // it shows (its arguments: the option, the owner, the caption and the text).
    std::vector<std::string> boxTexts(pid_t owner) {
        std::vector<std::string> texts;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc", error)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            const std::string stat = readFile(entry.path().string() + "/stat");
            const std::size_t end = stat.rfind(')');
            if (end == std::string::npos || std::atoi(stat.c_str() + end + 4) != owner) continue;
            std::vector<std::string> args;
            std::string line = readFile(entry.path().string() + "/cmdline");
            for (std::size_t at = 0; at < line.size();) {
                const std::size_t next = line.find('\0', at);
                args.push_back(line.substr(at, next - at));
                at = next == std::string::npos ? line.size() : next + 1;
            }
            if (args.size() == 5 && args[1] == "--glasswing-message-box")
                texts.push_back(args[3] + "\n" + args[4]);
        }
        return texts;
    }

    testsupport::TempDir work;
};

const std::string sound = "title = \"Hostile\"\n[[tracks]]\nfile = \"track.ogg\"\ntitle = \"T\"\n";

// One row per kind of hostile disk: what --check and a start on it say, and the status.
TEST_F(HostileDiskTest, EveryHostileDiskIsToldInAClearLineOnASmallStack) {
    struct Row {
        const char* name;
        std::function<fs::path()> make;
        std::string said;       // a piece of the line; empty for a sound disk
        bool inManifest = true; // said by a start too (the tracks are decoded by --check alone)
    };
    const std::string secret = (outside() / "secret.ogg").string();
    const std::vector<Row> rows = {
        {"a dotted key of 100,000 parts",
         [&] { return makeDisk("deep-key", sound + parts(100000) + " = 1\n"); },
         "disk.toml:5: a key of more than"},
        {"a table header of 100,000 parts",
         [&] { return makeDisk("deep-header", sound + "[" + parts(100000) + "]\n"); },
         "disk.toml:5: a key of more than"},
        {"lists nested 100,000 deep",
         [&] { return makeDisk("deep-list", "x = " + std::string(100000, '[') + "\n" + sound); },
         "disk.toml:1: lists and tables nested"},
        {"an escape in a title too long",
         [&] {
             return makeDisk(
                 "long-title",
                 sound + "[[tracks]]\nfile = \"track.ogg\"\ntitle = \"\\u001b]52;c;SGk=\\u0007 LONG\"\n");
         },
         "('\\x1b]52;c;SGk=\\x07 LONG')"},
        {"an escape in a line of a description too long",
         [&] {
             return makeDisk("long-line", sound + "description = [\"\\u001b[2J\\u009b31m" +
                                              std::string(30, 'X') + "\"]\n");
         },
         "('\\x1b[2J\\u009b31m"},
        {"an escape in an unknown key", [&] { return makeDisk("key", sound + "\"k\\u001b[31m\" = 1\n"); },
         "unknown key 'k\\x1b[31m'"},
        {"C1 and an override in a track's path",
         [&] {
             return makeDisk("path",
                             sound + "[[tracks]]\nfile = \"a\\u009b31m\\u202egpj.ogg\"\ntitle = \"T\"\n");
         },
         "'a\\u009b31m\\u202egpj.ogg'"},
        {"an escape in the skin's path", [&] { return makeDisk("skin", "skin = \"s\\u001bk\"\n" + sound); },
         "'s\\x1bk'"},
        {"a raw C1 byte",
         [&] {
             return makeDisk("raw", "title = \"\x9b"
                                    "31m\"\n" +
                                        sound);
         },
         "not valid TOML"},
        {"a track that is a link out of the disk",
         [&] {
             const fs::path disk =
                 makeDisk("link", sound + "[[tracks]]\nfile = \"secret.ogg\"\ntitle = \"S\"\n");
             fs::create_symlink(secret, disk / "secret.ogg");
             return disk;
         },
         "'secret.ogg' leads out of the disk's folder"},
        {"a folder that is a link out of the disk",
         [&] {
             const fs::path disk =
                 makeDisk("folder-link", sound + "[[tracks]]\nfile = \"out/secret.ogg\"\ntitle = \"S\"\n");
             fs::create_directory_symlink(outside(), disk / "out");
             return disk;
         },
         "'out/secret.ogg' leads out of the disk's folder"},
        {"a name Windows keeps for a device",
         [&] {
             const fs::path disk =
                 makeDisk("nul", sound + "[[tracks]]\nfile = \"music/NUL.ogg\"\ntitle = \"N\"\n");
             fs::create_directories(disk / "music");
             fs::copy_file(disk / "track.ogg", disk / "music/NUL.ogg");
             return disk;
         },
         "'music/NUL.ogg': Windows keeps the name"},
        {"a name Windows cannot hold",
         [&] {
             const fs::path disk =
                 makeDisk("colon", sound + "[[tracks]]\nfile = \"a:b?.ogg\"\ntitle = \"N\"\n");
             fs::copy_file(disk / "track.ogg", disk / "a:b?.ogg");
             return disk;
         },
         "Windows allows no ':'"},
        {"a module whose song lasts 87 hours",
         [&] {
             const fs::path disk = makeDisk(
                 "endless", "title = \"Endless\"\n[[tracks]]\nfile = \"endless.mod\"\ntitle = \"E\"\n");
             testsupport::writeBytes((disk / "endless.mod").string(), testsupport::endlessModule());
             return disk;
         },
         ""},
        {"a FLAC followed by 2 GiB of zeros",
         [&] {
             const fs::path disk =
                 makeDisk("flac", "title = \"Silent\"\n[[tracks]]\nfile = \"z.flac\"\ntitle = \"Z\"\n");
             const auto pcm = testsupport::rawPcm(testsupport::sweepSamples(44100, 2, 44100, 16), 16);
             EXPECT_TRUE(testsupport::encodeFlac(pcm, 44100, 2, 16, false, (disk / "z.flac").string()));
             fs::resize_file(disk / "z.flac", fs::file_size(disk / "z.flac") + (2ull << 30));
             return disk;
         },
         "z.flac ends early: more than " + std::to_string(tables::trackScanLimits.bytesWithoutPage >> 20) +
             " MiB without FLAC audio",
         false},
        {"an Opus followed by 2 GiB of zeros",
         [&] {
             const fs::path disk =
                 makeDisk("opus", "title = \"Silent\"\n[[tracks]]\nfile = \"z.opus\"\ntitle = \"Z\"\n");
             const auto pcm = testsupport::rawPcm(testsupport::sweepSamples(48000, 2, 48000, 16), 16);
             EXPECT_TRUE(testsupport::encodeOpus(pcm, 48000, 2, (disk / "z.opus").string()));
             fs::resize_file(disk / "z.opus", fs::file_size(disk / "z.opus") + (2ull << 30));
             return disk;
         },
         "z.opus cannot be played: more than", false},
        {"a folder link to the folder itself",
         [&] {
             const fs::path disk = makeDisk(
                 "loop", "title = \"Loop\"\n[[tracks]]\nfile = \"loop/loop/track.ogg\"\ntitle = \"L\"\n");
             fs::create_directory_symlink(".", disk / "loop");
             return disk;
         },
         ""},
    };
    OpenWatch watch(secret);
    ASSERT_TRUE(watch.ok());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path disk = row.make();
        std::vector<std::vector<std::string>> runs{{"--check", disk.string()}};
        if (!row.said.empty() && row.inManifest) runs.push_back({disk.string()}); // said before any window
        for (const auto& args : runs) {
            const Exit run = glasswing(args);
            EXPECT_EQ(run.status, row.said.empty() ? 0 : 2) << args[0] << ": " << run.err.substr(0, 2000);
            EXPECT_NE(run.err.find(row.said), std::string::npos)
                << args[0] << ": " << run.err.substr(0, 2000);
            EXPECT_EQ(rawControl(run.err), "") << args[0];
            if (row.said.empty()) {
                EXPECT_EQ(run.err, "");
            }
        }
    }
    EXPECT_FALSE(watch.opened()) << "a file outside every disk was opened";
}

// One drop of 300 disks, each with a problem (one nesting deep, many with escapes in their
// folder's name, one a file that is no disk), on a musicdisk running on the small stack: it goes
// on, says each on stderr, and shows at most one box at a time, its text escaped.
TEST_F(HostileDiskTest, ADropOfManyDisksWithProblemsShowsOneBoxAtATime) {
    std::vector<std::string> dropped;
    for (int i = 0; i < 298; ++i)
        dropped.push_back(makeDisk("disk " + std::to_string(i) + (i % 2 ? "\x1b[31m" : "\xE2\x80\xAE"),
                                   "title = \"Broken\"\n[[tracks]]\nfile = \"gone.ogg\"\ntitle = \"G\"\n")
                              .string());
    dropped.push_back(makeDisk("deep", sound + parts(100000) + " = 1\n").string());
    writeText(work.path("not a disk\x1b]52;c;SGk=\x07.txt"), "text");
    dropped.push_back(work.path("not a disk\x1b]52;c;SGk=\x07.txt"));

    binary = "prlimit";
    launch({}, {smallStack, GLASSWING_BINARY});
    ASSERT_TRUE(waitForFrames());
    const pid_t pid = musicdisk->pid();
    std::string failure;
    ASSERT_TRUE(testsupport::dropFiles(xserver->name(), window, 200, 200, dropped, failure)) << failure;
    ASSERT_NE(xserver->findWindow(boxCaption, 30000), 0u)
        << "no box: " << musicdisk->stderrText().substr(0, 2000);
    std::size_t most = 0;
    EXPECT_TRUE(eventually(
        [&] {
            const std::vector<std::string> boxes = boxTexts(pid);
            most = std::max(most, boxes.size());
            for (const std::string& text : boxes) EXPECT_EQ(rawControl(text), "") << "in a box";
            const std::string err = musicdisk->stderrText();
            std::size_t said = 0;
            for (std::size_t at = 0; (at = err.find("was not opened", at)) != std::string::npos; ++at) ++said;
            return said == dropped.size() - 1;
        },
        60s))
        << musicdisk->stderrText().substr(0, 3000);
    EXPECT_EQ(most, 1u) << "boxes up at once";
    const std::string err = musicdisk->stderrText();
    EXPECT_EQ(rawControl(err), "");
    EXPECT_NE(err.find("a key of more than"), std::string::npos);
    EXPECT_NE(err.find("not a disk\\x1b]52;c;SGk=\\x07.txt is not a disk"), std::string::npos)
        << err.substr(0, 3000);
    EXPECT_TRUE(musicdisk->running()) << "the drop ended the musicdisk";
    key("Escape");
    EXPECT_EQ(musicdisk->waitExit(10s), std::optional<int>(1));
}

// A track swapped for a link out of the disk while the disk plays is refused when its turn comes,
// with its line, and the file the link leads to is never opened.
TEST_F(HostileDiskTest, ATrackSwappedForALinkWhileTheDiskPlaysIsNotOpened) {
    const fs::path disk = makeDisk("playing", sound + "[[tracks]]\nfile = \"next.ogg\"\ntitle = \"N\"\n");
    fs::copy_file(track(2), disk / "next.ogg");
    windowTitle = "Hostile";
    launch({}, {disk.string()});
    ASSERT_TRUE(waitForFrames());
    fs::remove(disk / "next.ogg");
    fs::create_symlink(outside() / "secret.ogg", disk / "next.ogg");
    OpenWatch watch(outside() / "secret.ogg");
    ASSERT_TRUE(watch.ok());
    key("Down");
    EXPECT_TRUE(eventually([&] {
        return musicdisk->stderrText().find("symbolic link") != std::string::npos;
    })) << musicdisk->stderrText();
    EXPECT_NE(musicdisk->stderrText().find("next.ogg"), std::string::npos) << musicdisk->stderrText();
    EXPECT_FALSE(watch.opened()) << "the file the link leads to was opened";
    key("Escape");
    EXPECT_EQ(musicdisk->waitExit(10s), std::optional<int>(1));
}

} // namespace
} // namespace e2e
