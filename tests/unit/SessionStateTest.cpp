/*
 * Checks the saved session from text to file to window placement. A state is formatted and parsed
 * back, then saved under a path, loaded, damaged and forgotten, with the load result and the lines
 * on stderr compared at each stage. The remaining tests cover how the path is chosen from the
 * environment and whether a stored position still shows enough opaque pixels on the screens
 * present. Parsing takes the number of rows, so a state is judged against the list it is meant
 * for.
 */
#include "app/SessionState.h"
#include "platform/Files.h"
#include "tables/WindowTable.h"

#include "tests/support/OggFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace {

using namespace app;

// Valid rows are therefore 0 to 5.
constexpr int rows = 6;

TEST(SessionStateTest, WhatIsWrittenReadsBack) {
    SessionState cases[3];
    cases[0].row = 0;
    cases[1].row = rows - 1, cases[1].hasPosition = true, cases[1].x = -40, cases[1].y = 1200;
    cases[2].row = 2, cases[2].hasPosition = true;
    for (const SessionState& written : cases) {
        SessionState read;
        // A row outside the list, so that reading back row 0 proves the parser stored it and did
        // not just leave a default.
        read.row = 99;
        ASSERT_TRUE(parseSessionState(formatSessionState(written), rows, read))
            << formatSessionState(written);
        EXPECT_EQ(read.row, written.row);
        EXPECT_EQ(read.hasPosition, written.hasPosition);
        EXPECT_EQ(read.x, written.x);
        EXPECT_EQ(read.y, written.y);
    }
}

TEST(SessionStateTest, AnythingElseIsRefusedAndLeavesTheStateAlone) {
    // A correct first line, so that the cases built on it can be refused only for what follows it.
    const std::string head = std::string(SessionStateTable::header) + "\n";
    const std::vector<std::string> damaged = {
        "",
        head,                                        // no row
        "other-program 1\nrow 1\n",                  // foreign
        head + "row " + std::to_string(rows) + "\n", // past the last row
        head + "row -1\n",
        head + "row 1 2\n",
        head + "row x\n",
        head + "row 1\nrow 2\n",
        head + "row 1\nposition 5\n",
        head + "row 1\nposition 5 6 7\n",
        head + "row 1\ncolour red\n",
        head + "row 99999999999999999999\n",
    };
    for (const std::string& text : damaged) {
        SessionState state;
        // A valid row that none of the texts hold: a parser that stored values before it had
        // checked the whole text would overwrite it, as with "row 1" followed by a second row
        // line.
        state.row = 3;
        EXPECT_FALSE(parseSessionState(text, rows, state)) << text;
        EXPECT_EQ(state.row, 3) << text;
    }
}

TEST(SessionStateTest, SavesAtomicallyAndIgnoresRandomBytes) {
    testsupport::TempDir dir;
    // Neither folder exists yet in the temporary directory, so saving has to create both.
    const std::string path = dir.path("deep/glasswing/state");
    SessionState saved;
    saved.row = 4, saved.hasPosition = true, saved.x = 10, saved.y = 20;
    ASSERT_TRUE(saveSessionState(path, saved));
    // The state file must be the only entry: a temporary file left by the save would show up here.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path("deep/glasswing")))
        EXPECT_EQ(entry.path().filename(), SessionStateTable::fileName) << "left behind: " << entry.path();
    SessionState loaded;
    EXPECT_EQ(loadSessionState(path, rows, loaded), SessionLoad::Loaded);
    EXPECT_EQ(loaded.row, 4);
    EXPECT_EQ(loaded.x, 10);

    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(13);
    std::string noise(200, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << noise;
    SessionState afterNoise;
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadSessionState(path, rows, afterNoise), SessionLoad::Damaged);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(afterNoise.row, 0);

    // Once forgotten, the file counts as missing, which is an ordinary start and prints nothing,
    // unlike the damaged file's single line.
    forgetSessionState(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadSessionState(path, rows, afterNoise), SessionLoad::Missing);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SessionStateTest, PathFollowsTheEnvironment) {
    using platform::ConfigFolderTable;
    const std::string tail =
        std::string("/") + ConfigFolderTable::linuxFolder + "/" + SessionStateTable::fileName;
    // XDG_CONFIG_HOME wins over HOME only when it is an absolute path; "rel" is passed over for
    // HOME, and with neither set the path is empty.
    EXPECT_EQ(sessionStatePath({{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}}), "/c" + tail);
    EXPECT_EQ(sessionStatePath({{"XDG_CONFIG_HOME", "rel"}, {"HOME", "/h"}}),
              std::string("/h/") + ConfigFolderTable::linuxDefaultConfigHome + tail);
    EXPECT_EQ(sessionStatePath({}), "");
}

TEST(SessionStateTest, APlaceShowingTooLittleOfTheWindowIsRefused) {
    // Left, top, right, bottom: the second screen is 1920 pixels wide and begins where the first
    // one ends, at x 1024.
    const std::vector<platform::Rect> screens = {{0, 0, 1024, 768}, {1024, 0, 2944, 1080}};
    const std::vector<OpaqueRun> window = opaqueWindow();
    ASSERT_FALSE(window.empty());
    struct Case {
        int x, y, scale;
        bool shown;
    };
    // The window is 400 pixels square at scale 1. At x 824 it spans 824 to 1224, so 200 columns
    // fall on each screen; at -700 and scale 2 it ends at 100, leaving 50 by 50 of its own pixels
    // in view.
    const std::vector<Case> cases = {
        {312, 184, 1, true},    {2500, 600, 1, true}, // on the second screen
        {824, 184, 1, true},                          // half on each screen
        {-360, -360, 1, false},                  // the corner on the screen is the key colour around the disc
        {-200, 184, 1, true},                    // half the window
        {-300, 600, 1, false},                   // a corner of the window on the first screen
        {5000, 5000, 1, false}, {0, 0, 2, true}, // magnified: the top-left part fills the screen
        {-700, -700, 2, false},                  // magnified: only its bottom-right corner shows
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowShowsOnAScreen(c.x, c.y, c.scale, window, screens), c.shown)
            << c.x << "," << c.y << " at scale " << c.scale;

    // Exactly the fair part of a row of opaque pixels on the screen counts; one pixel less does not.
    const int total = 400,
              fair = total * tables::placeShowsAtLeast.numerator / tables::placeShowsAtLeast.denominator;
    // Placed at x = fair - 400, the run's last fair pixels land on screen columns 0 to fair - 1;
    // one step further left pushes one of them off.
    const std::vector<OpaqueRun> row = {{0, 0, total}};
    EXPECT_TRUE(windowShowsOnAScreen(fair - total, 0, 1, row, {screens[0]}));
    EXPECT_FALSE(windowShowsOnAScreen(fair - total - 1, 0, 1, row, {screens[0]}));
}

} // namespace
