// The generator's six palettes line up with the track table's rows: each style composes the
// file its row names, so a piece can never land under another's title.
#include "tools/trackgen/Songs.h"
#include "tables/Tracks.h"
#include "tools/trackgen/Style.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

TEST(SongsTest, EachStyleComposesTheFileOfItsRow) {
    ASSERT_EQ(trackgen::trackCount(), static_cast<int>(std::size(tables::trackRows)));
    for (int i = 0; i < trackgen::trackCount(); ++i)
        EXPECT_EQ(std::string("tracks/") + trackgen::style(i).name + ".ogg", tables::trackRows[i].file);
}
