// The figures' cache and the book's answers from it: a file measured once is found again by its
// content (renamed or not), a file changed in place is measured anew, a damaged cache is ignored
// with one line on stderr and replaced, the cache keeps its newest figures up to its bound, a
// disk's shipped figures come before it, and nothing is written but the cache file in the cache
// folder, which the environment names. A book measuring in the background answers nothing for a
// track until it is known, and at once for a track looked up in the cache.
#include "loudness/ContentKey.h"
#include "loudness/FiguresCache.h"
#include "loudness/LoudnessBook.h"
#include "platform/Files.h"
#include "tables/LoudnessTable.h"
#include "tests/support/LevelFiles.h"
#include "tests/support/OggFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;

namespace {

const tables::LoudnessCacheLimits& limits = tables::loudnessCacheLimits;
const loudness::Figures planted{-31.5, -12.25}; // figures no measurement of our tracks gives

std::string keyOf(const std::string& path) {
    std::string reason;
    return loudness::contentKey(path, limits.maxKeyedBytes, nullptr, reason);
}

std::vector<loudness::FiledFigures> cacheLines(const std::string& file) {
    std::vector<loudness::FiledFigures> entries;
    std::string reason;
    EXPECT_TRUE(loudness::readFiguresFile(file, entries, reason)) << reason;
    return entries;
}

void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> filesUnder(const std::string& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
    return files;
}

class LoudnessCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(diskFolder);
        testsupport::writeLevelTone(track, 2, 2.0, 0.1);
        disk.folder = diskFolder;
        disk.tracks.push_back({"track.ogg", track, "T", {}, 1});
    }
    // What a fresh book (a new run) knows of the track after looking and measuring.
    loudness::LoudnessBook::Report freshReport() {
        loudness::LoudnessBook book(cacheFolder, false);
        book.setDisk(disk);
        book.measureAll();
        return book.reportFor(track);
    }

    testsupport::TempDir root;
    const std::string diskFolder = root.path("disk"), track = root.path("disk/track.ogg");
    const std::string cacheFolder = root.path("cache/glasswing");
    const std::string cacheFile = (fs::path(cacheFolder) / limits.cacheFileName).string();
    disk::Disk disk;
};

TEST_F(LoudnessCacheTest, AFileIsFoundByItsContentAndMeasuredAgainWhenItChanges) {
    writeText(cacheFile, loudness::formatFigures({{keyOf(track), planted}}));
    loudness::LoudnessBook::Report hit = freshReport();
    ASSERT_TRUE(hit.figures);
    EXPECT_EQ(hit.figures->integratedLufs, planted.integratedLufs);
    EXPECT_EQ(hit.figures->truePeakDb, planted.truePeakDb);

    testsupport::writeLevelTone(track, 2, 2.0, 0.3); // the same name, other music
    loudness::LoudnessBook::Report miss = freshReport();
    ASSERT_TRUE(miss.figures);
    EXPECT_NEAR(miss.figures->integratedLufs, testsupport::heardAt(track, 1.0f).integratedLufs, 0.05);
    const std::vector<loudness::FiledFigures> lines = cacheLines(cacheFile);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].key, keyOf(track));
}

TEST_F(LoudnessCacheTest, ADamagedCacheIsIgnoredWithOneLineAndReplaced) {
    for (const std::string& damage :
         {std::string("not ours\n"), loudness::formatFigures({{keyOf(track), planted}}) + "0123 x\n",
          std::string("\x00\xff", 2), std::string()}) {
        writeText(cacheFile, damage);
        ::testing::internal::CaptureStderr();
        loudness::LoudnessBook::Report report = freshReport();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(cacheFile), std::string::npos) << said;
        ASSERT_TRUE(report.figures);
        EXPECT_NE(report.figures->integratedLufs, planted.integratedLufs); // measured, not read
        EXPECT_EQ(cacheLines(cacheFile).size(), 1u);
    }
}

TEST_F(LoudnessCacheTest, TheCacheKeepsItsNewestFiguresUpToItsBound) {
    std::vector<loudness::FiledFigures> full;
    for (std::size_t i = 0; i < limits.maxEntries; ++i) {
        char key[33];
        std::snprintf(key, sizeof key, "%032zx", i);
        full.push_back({key, planted});
    }
    writeText(cacheFile, loudness::formatFigures(full));
    freshReport();
    const std::vector<loudness::FiledFigures> lines = cacheLines(cacheFile);
    ASSERT_EQ(lines.size(), limits.maxEntries);
    EXPECT_EQ(lines.front().key, full[1].key); // the oldest went
    EXPECT_EQ(lines.back().key, keyOf(track));
}

TEST_F(LoudnessCacheTest, ADisksShippedFiguresComeFirst) {
    const loudness::Figures shipped{-17.25, -4.5};
    writeText(cacheFile, loudness::formatFigures({{keyOf(track), planted}}));
    writeText((fs::path(diskFolder) / limits.shippedFileName).string(),
              loudness::formatFigures({{keyOf(track), shipped}}));
    loudness::LoudnessBook::Report report = freshReport();
    ASSERT_TRUE(report.figures);
    EXPECT_EQ(report.figures->integratedLufs, shipped.integratedLufs);

    // An empty cache learns them, so a disk made again from a released one ships them all.
    fs::remove(cacheFile);
    freshReport();
    const std::vector<loudness::FiledFigures> lines = cacheLines(cacheFile);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].figures.integratedLufs, shipped.integratedLufs);
}

TEST_F(LoudnessCacheTest, NothingIsWrittenButTheCacheFile) {
    const std::set<std::string> before = filesUnder(root.path(""));
    freshReport();
    std::set<std::string> after = filesUnder(root.path(""));
    EXPECT_EQ(after.erase(fs::relative(cacheFile, root.path("")).string()), 1u);
    EXPECT_EQ(after, before);
}

TEST_F(LoudnessCacheTest, ABookInTheBackgroundAnswersOnceItKnows) {
    loudness::LoudnessBook measuring(cacheFolder, true);
    measuring.setDisk(disk);
    measuring.waitUntilIdle();
    const std::optional<float> measured = measuring.gainFor(track);
    ASSERT_TRUE(measured);

    // A second run: nothing known until looked up, then the same answer from the cache at once.
    loudness::LoudnessBook later(cacheFolder, true);
    later.lookUpNow(track); // before any disk: nothing to look up for
    disk::Disk off = disk;
    off.loudness = disk::LoudnessMode::Off;
    later.setDisk(off);
    EXPECT_EQ(later.gainFor(track), 1.0f);
    later.setDisk(disk);
    later.lookUpNow(track);
    EXPECT_EQ(later.gainFor(track), measured);
}

// A file is read whole for its key, but never more than the bound: one past it (sparse here) is
// not measured, and one too large to read at once is left to the background.
TEST_F(LoudnessCacheTest, HugeFilesAreNeitherReadWholeNorLookedUpAtOnce) {
    writeText(cacheFile, loudness::formatFigures({{keyOf(track), planted}}));
    fs::resize_file(track, limits.lookedUpAtOnceBytes + 1);
    writeText(cacheFile, loudness::formatFigures({{keyOf(track), planted}}));
    loudness::LoudnessBook book(cacheFolder, true);
    book.lookUpNow(track);
    EXPECT_FALSE(book.gainFor(track).has_value()); // known, but not read on this thread

    fs::resize_file(track, limits.maxKeyedBytes + 1);
    loudness::LoudnessBook::Report report = freshReport();
    EXPECT_FALSE(report.figures);
    EXPECT_NE(report.failure.find("larger than"), std::string::npos) << report.failure;
}

TEST(CacheFolderTest, TheEnvironmentNamesTheFolder) {
    const std::string folder = platform::ConfigFolderTable::linuxFolder;
    const std::string home =
        std::string("/h/") + platform::ConfigFolderTable::linuxDefaultCacheHome + "/" + folder;
    struct Case {
        std::map<std::string, std::string> environment;
        std::string folder;
    };
    const Case cases[] = {
        {{{"XDG_CACHE_HOME", "/c"}, {"HOME", "/h"}}, "/c/" + folder},
        {{{"XDG_CACHE_HOME", "relative"}, {"HOME", "/h"}}, home},
        {{{"XDG_CACHE_HOME", ""}, {"HOME", "/h"}}, home},
        {{{"HOME", "/h"}}, home},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::cacheFolder(c.environment), c.folder);
}

} // namespace
