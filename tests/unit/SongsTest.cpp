// The generator's six palettes line up with the built-in disk's rows: each style composes the
// file its row names, so a piece can never land under another's title.
#include "tools/trackgen/Songs.h"
#include "tests/support/BuiltInTracks.h"
#include "tools/trackgen/Style.h"

#include <gtest/gtest.h>

#include <string>

TEST(SongsTest, EachStyleComposesTheFileOfItsRow) {
    ASSERT_EQ(trackgen::trackCount(), testsupport::builtInTrackCount());
    for (int i = 0; i < trackgen::trackCount(); ++i) {
        EXPECT_EQ(std::string("tracks/") + trackgen::style(i).name + ".ogg",
                  testsupport::builtInTracks()[i].file);
        EXPECT_EQ("tracks/" + trackgen::trackFileName(i), testsupport::builtInTracks()[i].file);
    }
}
