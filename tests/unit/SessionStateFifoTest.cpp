// The session file where something other than a file stands at its path: POSIX FIFOs and
// symlinks, so the Windows build leaves this file out.
#include "app/SessionState.h"

#include "tests/support/OggFiles.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace app;

constexpr int rows = 6;

// What is there but cannot be read (a folder, a FIFO: opening one would wait for a writer) or cannot
// be removed is said in one line each time and left as it is.
TEST(SessionStateTest, AFileThatCannotBeReadOrRemovedIsSaidAndLeft) {
    testsupport::TempDir dir;
    const std::string folder = dir.path("folder"), fifo = dir.path("fifo"), link = dir.path("link");
    std::filesystem::create_directories(folder + "/inside");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(fifo, link);
    for (const std::string& path : {folder, fifo, link}) {
        SessionState state;
        testing::internal::CaptureStderr();
        EXPECT_EQ(loadSessionState(path, rows, state), SessionLoad::Unreadable) << path;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    testing::internal::CaptureStderr();
    EXPECT_FALSE(forgetSessionState(folder));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(std::filesystem::exists(folder + "/inside"));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(forgetSessionState(dir.path("never-there")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
