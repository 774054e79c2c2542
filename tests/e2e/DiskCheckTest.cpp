// A musician's disk through the real binary: `glasswing --check DIR` and a start on DIR, on disks
// of real music by others (Impulse Tracker and Scream Tracker 3 modules from Debian's pingus-data,
// an Ogg Vorbis piece of the build's own) and on manifests with a problem. Each problem is said as
// disk.toml:LINE with status 2; a start on such a disk ends so before any window opens (no
// display is given to it at all).
#include "tests/support/OggFiles.h"
#include "tests/support/Process.h"
#include "tests/support/SkinFiles.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const fs::path moduleFolder = "/usr/share/games/pingus/data/music";

struct Exit {
    int status;
    std::string err;
};

Exit glasswing(const std::vector<std::string>& args) {
    std::vector<std::string> argv{GLASSWING_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    testsupport::ChildProcess child(argv,
                                    {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    const std::optional<int> status = child.waitExit(60s);
    if (!status) child.kill();
    return {status.value_or(-1), child.stderrText()};
}

class DiskCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(moduleFolder)) << "pingus-data is not installed (scripts/setup.sh)";
        fs::copy_file(moduleFolder / "gd-giirm.s3m", work.path("giirm.s3m"));
        fs::copy_file(moduleFolder / "gd-matth.it", work.path("matth.it"));
        fs::copy_file(std::string(GLASSWING_BUILD_DIR) + "/tracks/vesper.ogg", work.path("vesper.ogg"));
    }
    void write(const std::string& manifest) { std::ofstream(work.path("disk.toml")) << manifest; }

    testsupport::TempDir work;
};

const std::string head = "title = \"Borrowed Tunes\"\nauthor = \"Various\"\n";
const std::string tracks = "[[tracks]]\nfile = \"vesper.ogg\"\ntitle = \"VESPER\"\n" // lines 3-5
                           "[[tracks]]\nfile = \"giirm.s3m\"\ntitle = \"GIIRM\"\n"   // lines 6-8
                           "[[tracks]]\nfile = \"matth.it\"\ntitle = \"MATTH\"\n";   // lines 9-11

TEST_F(DiskCheckTest, ADiskOfRealMusicIsSound) {
    write(head + tracks);
    for (const std::string& where : {work.path(""), work.path("disk.toml")}) {
        const Exit run = glasswing({"--check", where});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
}

// Each problem at its line, through --check and through a start on the disk alike.
TEST_F(DiskCheckTest, ProblemsAreSaidAtTheirLineWithStatusTwo) {
    struct Case {
        const char* name;
        std::string manifest;
        std::string said;
    };
    const Case cases[] = {
        {"a title too long",
         head + tracks + "[[tracks]]\nfile = \"vesper.ogg\"\ntitle = \"A TITLE FAR TOO LONG\"\n",
         "disk.toml:14: the title of track 4 has 20 characters ('A TITLE FAR TOO LONG'); the list shows "
         "14\n"},
        {"a missing file", head + tracks + "[[tracks]]\nfile = \"gone.it\"\ntitle = \"GONE\"\n",
         "disk.toml:13: 'gone.it' does not exist\n"},
        {"a file that is no track", head + tracks + "[[tracks]]\nfile = \"disk.toml\"\ntitle = \"TEXT\"\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.manifest);
        const Exit check = glasswing({"--check", work.path("")});
        EXPECT_EQ(check.status, 2);
        if (!c.said.empty()) {
            EXPECT_EQ(check.err, c.said);
            const Exit start = glasswing({work.path("")});
            EXPECT_EQ(start.status, 2);
            EXPECT_EQ(start.err, c.said) << "the start said otherwise than the check";
        } else {
            EXPECT_EQ(check.err.rfind("disk.toml:12: disk.toml cannot be played: ", 0), 0u) << check.err;
        }
    }
}

// A skin tinted as `convert X.gif -modulate 100,100,160` tints it, the key colour too, is refused:
// the window would be a square. The same tint kept off the key colour (a masked composite) plays;
// a skin with a rim of pixels a few steps off the key colour plays too, with a warning.
TEST_F(DiskCheckTest, ASkinWhoseTintMovedTheKeyColourIsRefused) {
    struct Case {
        const char* name;
        testsupport::Tint tint;
        bool keyToo;
        int status;
        std::string said;
    };
    const Case cases[] = {
        {"tinted", testsupport::hueTurn, true, 2,
         "disk.toml:3: no pixel of the skin is the key colour 255,252,255, which the window leaves out: the "
         "window would be a square (it has "},
        {"masked", testsupport::hueTurn, false, 0, ""},
        {"rim", testsupport::rimTint, false, 0, "disk.toml:3: warning: the skin has "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::writeTintedSkin(work.path(c.name), c.tint, c.keyToo));
        write(head + "skin = \"" + c.name + "\"\n" + tracks);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--check", work.path("")}, std::vector<std::string>{work.path("")}}) {
            if (c.status == 0 && args.size() == 1) continue; // a sound disk would start and play
            const Exit run = glasswing(args);
            EXPECT_EQ(run.status, c.status) << run.err;
            if (c.said.empty()) {
                EXPECT_EQ(run.err, "");
            } else {
                EXPECT_EQ(run.err.rfind(c.said, 0), 0u) << run.err;
                EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            }
        }
    }
}

// The README's tint through a mask, run with ImageMagick as it is written there on a copy of the
// installed skin folder: the disk is sound. The plain tint the README warns of moves the key
// colour, and the disk is refused.
TEST_F(DiskCheckTest, TheReadmesMaskedTintKeepsTheKeyColourAndThePlainOneIsRefused) {
    std::ifstream readme(std::string(GLASSWING_SOURCE_DIR) + "/README.md");
    const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
    const std::string lead = "Tint through a mask that keeps the key colour instead, with ImageMagick:\n\n";
    const std::size_t start = text.find(lead);
    ASSERT_NE(start, std::string::npos) << "the README has no masked tint";
    std::string recipe;
    for (std::size_t at = start + lead.size(); text.compare(at, 4, "    ") == 0;) {
        const std::size_t end = text.find('\n', at);
        recipe += text.substr(at + 4, end - at - 4) + "\n";
        at = end + 1;
    }
    const std::string plain = "for f in *.gif; do convert $f -modulate 100,100,160 $f; done";
    const std::pair<const char*, std::string> cases[] = {{"masked", recipe}, {"plain", plain}};
    for (const auto& [name, script] : cases) {
        SCOPED_TRACE(name);
        const fs::path skin = work.path(name);
        fs::create_directories(skin);
        for (const fs::directory_entry& picture :
             fs::directory_iterator(std::string(GLASSWING_BUILD_DIR) + "/skin"))
            if (picture.path().filename() != "font.gif")
                fs::copy_file(picture.path(), skin / picture.path().filename());
        testsupport::ChildProcess tint({"sh", "-ec", script}, {}, skin.string());
        ASSERT_EQ(tint.waitExit(60s), std::optional<int>(0)) << script << tint.stderrText();
        write(head + "skin = \"" + name + "\"\n" + tracks);
        const Exit run = glasswing({"--check", work.path("")});
        if (std::string(name) == "masked") {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.err.find("the window would be a square"), std::string::npos) << run.err;
        }
    }
}

} // namespace
