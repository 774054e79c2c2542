#include "tests/e2e/Musicdisk.h"

#include "presentation/Playlist.h"
#include "tools/skingen/Icons.h"

#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace e2e {
namespace {

// One installation into a temporary prefix, shared by the tests of this suite.
class InstallTest : public MusicdiskTest {
  protected:
    static void SetUpTestSuite() {
        MusicdiskTest::SetUpTestSuite();
        char folder[] = "/tmp/glasswing-prefix-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        prefix = folder;
        installStatus = testsupport::runCommand(
            {CMAKE_COMMAND, "--install", GLASSWING_BUILD_DIR, "--prefix", prefix.string()},
            {{"DESTDIR", ""}});
    }
    static void TearDownTestSuite() {
        fs::remove_all(prefix);
        MusicdiskTest::TearDownTestSuite();
    }
    static fs::path datadir() { return prefix / "share"; }
    static fs::path desktopFile() {
        return datadir() / "applications" / (std::string(GLASSWING_APP_ID) + ".desktop");
    }

    static fs::path prefix;
    static int installStatus;
};

fs::path InstallTest::prefix;
int InstallTest::installStatus = -1;

TEST_F(InstallTest, EveryFileLandsInItsPlaceAndTheValidatorsPass) {
    ASSERT_EQ(installStatus, 0);
    const std::string id = GLASSWING_APP_ID;
    std::vector<fs::path> expected = {prefix / "bin/glasswing", desktopFile(),
                                      datadir() / "metainfo" / (id + ".metainfo.xml"),
                                      datadir() / "man/man1/glasswing.1"};
    for (const tables::TrackRow& row : tables::trackRows)
        expected.push_back(datadir() / "glasswing/tracks" / presentation::trackFileName(row));
    for (int size : skingen::IconTable::sizes) {
        std::string edge = std::to_string(size);
        expected.push_back(datadir() / "icons/hicolor" / (edge + "x" + edge) / "apps" / (id + ".png"));
    }
    for (const fs::path& file : expected) EXPECT_TRUE(fs::is_regular_file(file)) << file;

    EXPECT_EQ(testsupport::runCommand({"desktop-file-validate", desktopFile().string()}), 0);
    EXPECT_EQ(testsupport::runCommand({"appstreamcli", "validate", "--no-net",
                                       (datadir() / "metainfo" / (id + ".metainfo.xml")).string()}),
              0);
    // The manual page formats without a warning.
    EXPECT_EQ(testsupport::runCommand({"sh", "-c",
                                       "test -z \"$(groff -man -Tutf8 -ww -z " +
                                           (datadir() / "man/man1/glasswing.1").string() + " 2>&1)\""}),
              0);
}

TEST_F(InstallTest, StartedFromElsewhereItFindsItsTracksAndTheMenuFindsItsWindow) {
    ASSERT_EQ(installStatus, 0);
    binary = (prefix / "bin/glasswing").string();
    workDir = "/tmp";
    launch();
    std::string track = decodedTrack(0);
    std::size_t sound = track.find_first_not_of('\0');
    sound -= sound % 4;
    EXPECT_TRUE(heard(audioPath, track.substr(sound, 44100 * 4))) << musicdisk->stderrText();

    std::ifstream desktop(desktopFile());
    std::string text((std::istreambuf_iterator<char>(desktop)), std::istreambuf_iterator<char>());
    const std::string key = "StartupWMClass=";
    const std::size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    const std::size_t from = at + key.size();
    EXPECT_EQ(xserver->windowClass(window), text.substr(from, text.find('\n', from) - from));
}

} // namespace
} // namespace e2e
