// The built-in disk's manifest, read by the same code as any disk against the build's tracks:
// sound, and the same disk the show plays today, row for row (file, title, and a description
// that lays out to the very same quads, its lines unpadded) with the same scroller text; and the
// copy compiled into the program is that file.
#include "disk/BuiltInDisk.h"
#include "disk/Manifest.h"
#include "presentation/Scroller.h"
#include "render/TextLayout.h"
#include "tables/Tracks.h"
#include "tests/support/OggFiles.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

const std::string manifestPath = std::string(GLASSWING_SOURCE_DIR) + "/data/disk/disk.toml";

std::vector<render::TextVertex> laidOut(const std::string& text) {
    std::vector<render::TextVertex> quads;
    render::layoutText(quads, 5, 47, 8, text.c_str(), render::Wave{1.5f, 1});
    return quads;
}

bool sameQuads(const std::vector<render::TextVertex>& a, const std::vector<render::TextVertex>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].s != b[i].s || a[i].t != b[i].t || a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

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

TEST_F(BuiltInDiskTest, HoldsTheRowsOfThePlaylistTable) {
    ASSERT_EQ(disk.tracks.size(), static_cast<std::size_t>(tables::trackCount));
    for (int i = 0; i < tables::trackCount; ++i) {
        const tables::TrackRow& row = tables::trackRows[i];
        const disk::Track& track = disk.tracks[static_cast<std::size_t>(i)];
        SCOPED_TRACE(row.title);
        EXPECT_EQ(track.file, row.file);
        EXPECT_EQ(track.title, row.title);
        EXPECT_EQ(track.description.size(), 3u);
        EXPECT_TRUE(std::filesystem::is_regular_file(track.path));
        // The padding of the table's first two lines is only spaces at their ends: they move the
        // pen, which the newline puts back, so the strip shows the same either way.
        EXPECT_NE(disk::descriptionText(track), row.description);
        EXPECT_TRUE(sameQuads(laidOut(disk::descriptionText(track)), laidOut(row.description)));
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
