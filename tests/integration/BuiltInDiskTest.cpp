// The built-in disk's manifest, read by the same code as any disk against the build's tracks:
// sound, six rows each with a composed track, a title and three lines of description, with the
// scroller's text; and the copy compiled into the program is that file.
#include "disk/BuiltInDisk.h"
#include "disk/Manifest.h"
#include "presentation/Scroller.h"
#include "tests/support/OggFiles.h"
#include "tools/trackgen/Songs.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

const std::string manifestPath = std::string(GLASSWING_SOURCE_DIR) + "/data/disk/disk.toml";

class BuiltInDiskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string text = testsupport::readBytes(manifestPath);
        ASSERT_FALSE(text.empty()) << manifestPath;
        std::string told;
        sound = disk::readManifest(text, std::filesystem::canonical(GLASSWING_BUILD_DIR), disk, problems);
        for (const disk::Problem& p : problems) told += disk::describe(p) + "\n";
        ASSERT_TRUE(sound) << told;
    }
    disk::Disk disk;
    std::vector<disk::Problem> problems;
    bool sound = false;
};

TEST_F(BuiltInDiskTest, TheProgramCarriesTheManifestFile) {
    std::ifstream file(manifestPath, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(disk::builtInManifest(), text);
}

TEST_F(BuiltInDiskTest, EachRowIsAComposedTrackWithItsTitleAndThreeLines) {
    ASSERT_EQ(disk.tracks.size(), static_cast<std::size_t>(trackgen::trackCount()));
    for (const disk::Track& track : disk.tracks) {
        SCOPED_TRACE(track.file);
        EXPECT_FALSE(track.title.empty());
        EXPECT_EQ(track.description.size(), 3u);
        EXPECT_EQ(track.path.parent_path(), std::filesystem::canonical(GLASSWING_BUILD_DIR) / "tracks");
    }
}

// The scroller shows the text it always has: the credits, then their opening again for the wrap.
TEST_F(BuiltInDiskTest, CarriesTheScrollerTextAndTheBuiltInSkin) {
    presentation::Scroller scroller;
    scroller.setText(disk.scroller);
    EXPECT_EQ(scroller.scrollText.substr(0, 31), "Sablewyn presents: -Glasswing- ");
    const std::string end = "www.sablewyn.example.org.   Sablewyn presents: -";
    EXPECT_EQ(scroller.scrollText.substr(scroller.scrollText.size() - end.size()), end);
    EXPECT_TRUE(disk.skin.empty());
    EXPECT_TRUE(disk.author.empty()); // the show names no artist today
}

} // namespace
