/*
 * Pins down how the list of folders to search for tracks is built and how one folder is picked
 * from such a list. The list depends on a context struct, so the first two tests pass made-up
 * paths and an environment map in place of the process's own. The pick looks at real files, so the
 * last test builds a small tree under the temporary directory and removes it at the end.
 */
#include "app/TrackFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using namespace app;

TrackFolderContext sampleContext() {
    TrackFolderContext c;
    c.executableDir = "/opt/gw/bin";
    c.relativeDataDir = "../share";
    c.installedDataDir = "/usr/local/share";
    // XDG_DATA_DIRS holds one relative entry and one equal to installedDataDir, so there is
    // something to skip and something to drop as a repeat. XDG_DATA_HOME stays unset, which brings
    // in the default below HOME.
    c.environment = {{"HOME", "/home/ann"}, {"XDG_DATA_DIRS", "/usr/share:relative/dir:/usr/local/share"}};
    return c;
}

TEST(TrackFolderTest, LooksInTheDocumentedOrderWithoutRepeats) {
    const std::string sub = TrackFolderTable::dataSubfolder;
    std::vector<std::string> expected = {
        TrackFolderTable::subfolder,
        std::string("/opt/gw/bin/") + TrackFolderTable::subfolder,
        "/opt/gw/share/" + sub,
        "/usr/local/share/" + sub,
        std::string("/home/ann/") + TrackFolderTable::defaultDataHome + "/" + sub,
        "/usr/share/" + sub, // a relative entry is skipped; /usr/local/share is already listed
    };
    EXPECT_EQ(trackFolderCandidates(sampleContext()), expected);
}

TEST(TrackFolderTest, DataHomeAndDataDirsFollowTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string mustContain;
    };
    const std::string sub = TrackFolderTable::dataSubfolder;
    const std::vector<Case> cases = {
        {{{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}}, "/d/" + sub},
        {{{"HOME", "/h"}, {"XDG_DATA_HOME", "not/absolute"}},
         std::string("/h/") + TrackFolderTable::defaultDataHome},
        {{{"XDG_DATA_DIRS", "/x:/y"}}, "/y/" + sub},
        {{}, "/usr/share/" + sub}, // the default data dirs
    };
    for (const Case& c : cases) {
        TrackFolderContext context = sampleContext();
        // This replaces the whole map, so HOME is gone too in the last two cases.
        context.environment = c.env;
        auto list = trackFolderCandidates(context);
        bool found = false;
        // A match at position 0 makes this a prefix test, which lets the second case leave the
        // subfolder off.
        for (const auto& folder : list) found = found || folder.find(c.mustContain) == 0;
        EXPECT_TRUE(found) << c.mustContain;
    }
}

TEST(TrackFolderTest, FirstFolderHoldingAnyTrackWins) {
    fs::path root = fs::temp_directory_path() / ("glasswing-folders-" + std::to_string(getpid()));
    fs::create_directories(root / "empty");
    fs::create_directories(root / "other");
    fs::create_directories(root / "second");
    fs::create_directories(root / "third");
    std::ofstream(root / "other" / "unrelated.ogg") << "x";
    std::ofstream(root / "second" / "b.ogg") << "x";
    std::ofstream(root / "third" / "a.ogg") << "x";
    std::vector<std::string> candidates = {(root / "missing").string(), (root / "empty").string(),
                                           (root / "other").string(), (root / "second").string(),
                                           (root / "third").string()};
    // a.ogg is named first but lies in the later folder, so the order of the folders decides, not
    // that of the names.
    EXPECT_EQ(firstFolderWithTracks(candidates, {"a.ogg", "b.ogg"}), (root / "second").string());
    EXPECT_EQ(firstFolderWithTracks(candidates, {"c.ogg"}), "");
    fs::remove_all(root);
}

} // namespace
