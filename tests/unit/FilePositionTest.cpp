// Positions in a file through the back end's seekFile and filePosition: from the start, from
// where the file stands and from its end, and a seek before the start refused with the position
// kept.
#include "platform/Files.h"
#include "tests/support/OggFiles.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

struct SeekCase {
    std::int64_t offset;
    int whence;
    std::int64_t expected;
};

TEST(FilePositionTest, SeeksFromEachOriginAndTellsWhereTheFileStands) {
    testsupport::TempDir dir;
    const std::string path = dir.path("bytes");
    {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        for (int i = 0; i < 100; ++i) std::fputc(i, out);
        std::fclose(out);
    }
    std::string reason;
    std::FILE* file = platform::openRegularFile(path.c_str(), reason);
    ASSERT_NE(file, nullptr) << reason;
    EXPECT_EQ(platform::filePosition(file), 0);
    // Each from where the one before left the file.
    const SeekCase cases[] = {
        {40, SEEK_SET, 40}, {-15, SEEK_CUR, 25}, {-1, SEEK_END, 99}, {0, SEEK_END, 100}};
    for (const SeekCase& step : cases) {
        ASSERT_TRUE(platform::seekFile(file, step.offset, step.whence))
            << step.offset << " from " << step.whence;
        EXPECT_EQ(platform::filePosition(file), step.expected) << step.offset << " from " << step.whence;
    }
    ASSERT_TRUE(platform::seekFile(file, 99, SEEK_SET));
    EXPECT_EQ(std::fgetc(file), 99);
    EXPECT_FALSE(platform::seekFile(file, -1, SEEK_SET));
    EXPECT_EQ(platform::filePosition(file), 100);
    std::fclose(file);
}

} // namespace
