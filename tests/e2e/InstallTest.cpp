/*
 * Installs the built program into a temporary prefix with cmake --install and tests the result as
 * a user would meet it. The suite's setup fills static members once, and the tests read them: the
 * prefix, the combined exit status and the files that came with each component. The first test
 * compares those files with lists built from the program's own tables and runs external
 * validators. The other two run the installed binary, once to check a disk made from the installed
 * skin and once to play music from a foreign working directory. Each test stops at once unless the
 * install status is 0.
 */
#include "tests/e2e/Musicdisk.h"

#include "disk/BuiltInDisk.h"
#include "disk/SkinCheck.h"
#include "tables/FontTable.h"
#include "tables/WindowTable.h"
#include "tests/support/OggFiles.h"
#include "tools/skingen/Icons.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace e2e {
namespace {

// One installation into a temporary prefix, shared by the tests of this suite: the program's
// component first, then the tracks' (the two Debian packages glasswing and glasswing-data), with
// the files each one added noted.
class InstallTest : public MusicdiskTest {
  protected:
    // Runs once for the suite. If mkdtemp fails, the ASSERT returns early and installStatus keeps
    // its -1, so the tests stop at their first line.
    static void SetUpTestSuite() {
        MusicdiskTest::SetUpTestSuite();
        char folder[] = "/tmp/glasswing-prefix-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        prefix = folder;
        // Zeroed only now that the folder exists, because the loop ORs exit codes into it: one
        // failing component leaves it nonzero whatever the other returns.
        installStatus = 0;
        std::set<fs::path> before;
        for (const char* component : {"program", "data"}) {
            // DESTDIR is emptied because CMake puts it in front of the prefix, and an inherited
            // value would send the files elsewhere.
            installStatus |= testsupport::runCommand({CMAKE_COMMAND, "--install", GLASSWING_BUILD_DIR,
                                                      "--prefix", prefix.string(), "--component", component},
                                                     {{"DESTDIR", ""}});
            // A component's files are the difference between two listings, so a path the program
            // installed and the data component wrote again counts for the program alone.
            std::set<fs::path> now = filesUnder(prefix);
            for (const fs::path& file : now)
                if (!before.count(file)) componentFiles[component].insert(file);
            before = now;
        }
    }
    static void TearDownTestSuite() {
        fs::remove_all(prefix);
        MusicdiskTest::TearDownTestSuite();
    }
    // Directories are left out, so an empty one goes unnoticed.
    static std::set<fs::path> filesUnder(const fs::path& folder) {
        std::set<fs::path> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) files.insert(entry.path());
        return files;
    }
    static fs::path datadir() { return prefix / "share"; }
    // The built-in skin and font, installed for musicians to start their own from.
    static fs::path skinFolder() { return datadir() / "glasswing/skin"; }
    static fs::path desktopFile() {
        return datadir() / "applications" / (std::string(GLASSWING_APP_ID) + ".desktop");
    }

    static fs::path prefix;
    static int installStatus;
    static std::map<std::string, std::set<fs::path>> componentFiles;
};

fs::path InstallTest::prefix;
// Starts at -1 so that an install that never ran cannot pass for a successful one.
int InstallTest::installStatus = -1;
std::map<std::string, std::set<fs::path>> InstallTest::componentFiles;

TEST_F(InstallTest, EveryFileLandsInItsPlaceAndTheValidatorsPass) {
    ASSERT_EQ(installStatus, 0);
    const std::string id = GLASSWING_APP_ID;
    std::map<std::string, std::set<fs::path>> expected;
    expected["program"] = {prefix / "bin/glasswing",
                           desktopFile(),
                           datadir() / "metainfo" / (id + ".metainfo.xml"),
                           datadir() / "man/man1/glasswing.1.gz",
                           datadir() / "doc/glasswing/copyright",
                           datadir() / "doc/glasswing/changelog.gz"};
    // A size of 48, for example, gives icons/hicolor/48x48/apps/ and the application id with .png.
    for (int size : skingen::IconTable::sizes) {
        std::string edge = std::to_string(size);
        expected["program"].insert(datadir() / "icons/hicolor" / (edge + "x" + edge) / "apps" /
                                   (id + ".png"));
    }
    expected["data"] = {datadir() / "doc/glasswing-data/copyright",
                        datadir() / "doc/glasswing-data/changelog.gz"};
    expected["data"].insert(datadir() / "glasswing/disk.toml");
    for (const disk::Track& track : disk::builtInDisk(".").tracks)
        expected["data"].insert(datadir() / "glasswing" / track.file);
    for (const tables::SkinPiece& piece : tables::skinPieces)
        expected["data"].insert(skinFolder() / disk::skinPictureName(piece));
    expected["data"].insert(skinFolder() / tables::startingSheetName);
    // The sets must be equal, so a stray extra file fails the test just as a missing one does.
    for (const auto& [component, files] : expected) EXPECT_EQ(componentFiles[component], files) << component;

    EXPECT_EQ(testsupport::runCommand({"desktop-file-validate", desktopFile().string()}), 0);
    EXPECT_EQ(testsupport::runCommand({"appstreamcli", "validate", "--pedantic",
                                       (datadir() / "metainfo" / (id + ".metainfo.xml")).string()}),
              0);
    // The manual page formats without a warning.
    const std::string manual = (datadir() / "man/man1/glasswing.1.gz").string();
    // groff's -z drops the formatted page and 2>&1 captures its warnings, so test -z succeeds only
    // when groff had nothing to say.
    EXPECT_EQ(testsupport::runCommand(
                  {"sh", "-c", "test -z \"$(gzip -dc " + manual + " | groff -man -Tutf8 -ww -z 2>&1)\""}),
              0);
}

// The installed skin folder, copied into a disk as a musician would and named by its manifest as
// the disk's skin and font, makes a sound disk.
TEST_F(InstallTest, TheInstalledSkinAndFontSheetStartADisk) {
    ASSERT_EQ(installStatus, 0);
    testsupport::TempDir disk;
    // Without the recursive option, fs::copy takes only the files directly inside the folder.
    fs::copy(skinFolder(), disk.path("skin"));
    fs::copy_file(std::string(GLASSWING_BUILD_DIR) + "/tracks/vesper.ogg", disk.path("vesper.ogg"));
    // The temporary stream closes at the end of this statement, so the manifest is on disk before
    // the child process reads it.
    std::ofstream(disk.path("disk.toml"))
        << "title = \"Mine\"\nskin = \"skin\"\nfont = \"skin/" << tables::startingSheetName
        << "\"\nscroller = \"Caf\u00e9 \u0141\u00f3d\u017a\"\n[[tracks]]\nfile = \"vesper.ogg\"\ntitle = "
           "\"\u00c4\u00e4ni\"\n";
    // With both display variables empty, the check has to succeed without a window.
    testsupport::ChildProcess check({(prefix / "bin/glasswing").string(), "--check", disk.path("")},
                                    {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    const std::optional<int> status = check.waitExit(std::chrono::seconds(60));
    // A check that overruns its minute is killed, and value_or(-1) then reports it as a failure.
    if (!status) check.kill();
    EXPECT_EQ(status.value_or(-1), 0) << check.stderrText();
    EXPECT_EQ(check.stderrText(), "");
}

TEST_F(InstallTest, StartedFromElsewhereItFindsItsTracksAndTheMenuFindsItsWindow) {
    ASSERT_EQ(installStatus, 0);
    binary = (prefix / "bin/glasswing").string();
    // Any path taken relative to the working directory would miss the installed tracks from here.
    workDir = "/tmp";
    launch();
    std::string track = decodedTrack(0);
    std::size_t sound = track.find_first_not_of('\0');
    // Rounds down to a whole frame of two 16-bit samples: a first nonzero byte at 1027 gives 1024.
    // The probe is then 44100 * 4 bytes, one second of sound.
    sound -= sound % 4;
    EXPECT_TRUE(heard(audioPath, track.substr(sound, 44100 * 4))) << musicdisk->stderrText();

    std::ifstream desktop(desktopFile());
    std::string text((std::istreambuf_iterator<char>(desktop)), std::istreambuf_iterator<char>());
    const std::string key = "StartupWMClass=";
    const std::size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    const std::size_t from = at + key.size();
    // The value runs from after the key to the line's end: with the 15-character key at 100, from
    // is 115, and a newline at 118 leaves three characters. The window's class must equal it for a
    // desktop to match the window to its menu entry.
    EXPECT_EQ(xserver->windowClass(window), text.substr(from, text.find('\n', from) - from));
}

} // namespace
} // namespace e2e
