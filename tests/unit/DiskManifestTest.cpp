// The manifest's error table: every kind of problem a musician can make in disk.toml, each case
// a whole manifest read from a real disk folder (files, a folder named like a file, a symbolic
// link out of the disk, skins made of the built-in pictures), with the lines it must be told at.
#include "disk/Manifest.h"
#include "platform/Resources.h"
#include "tables/DiskTable.h"
#include "tables/LoudnessTable.h"
#include "tables/WindowTable.h"
#include "tests/support/OggFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct Expected {
    int line;
    std::string fragment; // a piece of the problem's text
};

struct Case {
    const char* name;
    std::string manifest;
    std::vector<Expected> problems;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string resourceBytes(int id) {
    const platform::EmbeddedResource* r = platform::findResource(id);
    return r == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(r->bytes), r->size);
}

// A skin folder with the six built-in pictures under their names.
void writeSkin(const fs::path& folder) {
    for (const tables::SkinPiece& piece : tables::skinPieces)
        writeFile(folder / (std::to_string(piece.resourceId) + tables::skinPictureExtension),
                  resourceBytes(piece.resourceId));
}

// The disk folder every case reads: two track files, a folder named like one, a link that leads
// out, a sound skin and a skin with one picture of another's size and one missing.
class DiskFolder {
  public:
    DiskFolder() {
        writeFile(root() / "music/a.ogg", "not decoded by the manifest reader");
        writeFile(root() / "music/b.ogg", "either");
        fs::create_directories(root() / "music/folder.ogg");
        writeFile(outside.path("secret.ogg"), "outside the disk");
        fs::create_symlink(outside.path("secret.ogg"), root() / "music/link.ogg");
        fs::create_symlink(outside.path(""), root() / "elsewhere");
        writeSkin(root() / "skin");
        writeSkin(root() / "badskin");
        const tables::SkinPiece& first = tables::skinPieces[0];
        const tables::SkinPiece& second = tables::skinPieces[1];
        writeFile(root() / "badskin" / (std::to_string(first.resourceId) + ".gif"),
                  resourceBytes(second.resourceId));
        fs::remove(root() / "badskin" / (std::to_string(second.resourceId) + ".gif"));
        writeFile(root() / "notafolder", "a file");
    }
    fs::path root() const { return fs::path(disk.path("disk")); }

  private:
    testsupport::TempDir disk, outside;
};

std::string tracks(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "[[tracks]]\nfile = \"music/a.ogg\"\ntitle = \"A\"\n";
    return text;
}

const std::string sound = R"(title = "TEST DISK"
[[tracks]]
file = "music/a.ogg"
title = "A"
description = ["ONE", "TWO"]
)";

const std::string head = "title = \"TEST DISK\"\n[[tracks]]\n"; // lines 1 and 2

std::vector<Case> cases() {
    const std::string longLine(tables::diskLimits.descriptionCharacters + 1, 'X');
    const std::string longTitle(tables::diskLimits.titleCharacters + 1, 'T');
    const std::string fullTitle(tables::diskLimits.titleCharacters, 'T');
    const int most = tables::diskLimits.maxTracks;
    return {
        {"SoundDisk", sound + "[[tracks]]\nfile = \"music/b.ogg\"\ntitle = \"" + fullTitle + "\"\n", {}},
        {"SoundWithEverything",
         "title = \"Ünïcode Titles Are Fine\"\nauthor = \"Sablewyn\"\nscroller = \"HELLO, world: -1+2=3?\"\n"
         "skin = \"skin\"\n" +
             tracks(1),
         {}},
        {"AsManyTracksAsFit", "title = \"T\"\n" + tracks(most), {}},
        {"TitleTooLong",
         head + "file = \"music/a.ogg\"\ntitle = \"" + longTitle + "\"\n",
         {{4, "the title of track 1 has 15 characters ('" + longTitle + "'); the list shows 14"}}},
        {"MissingFile",
         head + "file = \"music/none.ogg\"\ntitle = \"A\"\n",
         {{3, "'music/none.ogg' does not exist"}}},
        {"FolderAsFile",
         head + "file = \"music/folder.ogg\"\ntitle = \"A\"\n",
         {{3, "is a folder, not a file"}}},
        {"AbsolutePath", head + "file = \"/etc/hostname\"\ntitle = \"A\"\n", {{3, "is an absolute path"}}},
        {"ClimbsOut",
         head + "file = \"music/../../x.ogg\"\ntitle = \"A\"\n",
         {{3, "climbs out with \"..\""}}},
        {"LinkOut",
         head + "file = \"music/link.ogg\"\ntitle = \"A\"\n",
         {{3, "leads out of the disk's folder through a symbolic link"}}},
        {"FolderLinkOut",
         head + "file = \"elsewhere/secret.ogg\"\ntitle = \"A\"\n",
         {{3, "leads out of the disk"}}},
        {"Backslash",
         head + "file = \"music\\\\a.ogg\"\ntitle = \"A\"\n",
         {{3, "write '/' between folders"}}},
        {"EmptyPath", head + "file = \"\"\ntitle = \"A\"\n", {{3, "the path is empty"}}},
        {"TitleCharacterNotInFont",
         head + "file = \"music/a.ogg\"\ntitle = \"CAF\xC3\x89\"\n",
         {{4, "'\xC3\x89' (U+00C9) is not in the bitmap font"}}},
        {"DescriptionCharacterNotInFont",
         head + "file = \"music/a.ogg\"\ntitle = \"A\"\ndescription = [\"OK\",\n"
                "\"[X]\"]\n",
         {{6, "line 2 of the description of track 1: '[' (U+005B) is not in the bitmap font"}}},
        {"ScrollerCharacterNotInFont",
         "title = \"T\"\nscroller = \"A~B\"\n" + tracks(1),
         {{2, "the scroller: '~' (U+007E)"}}},
        {"ScrollerNewline",
         "title = \"T\"\nscroller = \"A\\nB\"\n" + tracks(1),
         {{2, "U+000A is not in the bitmap font"}}},
        {"ControlInDiskTitle",
         "title = \"A\\tB\"\n" + tracks(1),
         {{1, "the disk's title has a control character"}}},
        {"EmptyTitles",
         "title = \"\"\n[[tracks]]\nfile = \"music/a.ogg\"\ntitle = \"\"\n",
         {{1, "the disk's title is empty"}, {4, "the title of track 1 is empty"}}},
        {"DescriptionTooManyLines",
         head + "file = \"music/a.ogg\"\ntitle = \"A\"\ndescription = [\"1\", \"2\", \"3\", "
                "\"4\"]\n",
         {{5, "has 4 lines; the strip shows 3"}}},
        {"DescriptionLineTooLong",
         head + "file = \"music/a.ogg\"\ntitle = \"A\"\ndescription = [\n\"" + longLine + "\"]\n",
         {{6, "line 1 of the description of track 1 has 24 characters"}}},
        {"TooManyTracks",
         "title = \"T\"\n" + tracks(most + 1),
         {{2 + 3 * most, "100 tracks; a disk has 1 to 99"}}},
        {"NoTracksInTheList", "title = \"T\"\ntracks = []\n", {{2, "0 tracks; a disk has 1 to 99"}}},
        {"NoTracksAtAll", "title = \"T\"\n", {{1, "no tracks"}}},
        {"NoDiskTitle", "author = \"X\"\n" + tracks(1), {{1, "the disk has no title"}}},
        {"TrackWithoutFileOrTitle",
         "title = \"T\"\n\n[[tracks]]\ndescription = []\n",
         {{3, "track 1 has no file"}, {3, "track 1 has no title"}}},
        {"UnknownKeys",
         "title = \"T\"\nscroler = \"TYPO\"\n[[tracks]]\nfile = \"music/a.ogg\"\ntitle = \"A\"\nlength = 3\n",
         {{2, "unknown key 'scroler'; a disk has title, author, scroller, skin, loudness, target and "
              "[[tracks]]"},
          {6, "unknown key 'length'; a track has file, title and description"}}},
        {"WrongTypes",
         "title = 3\nauthor = true\n[[tracks]]\nfile = 1.5\ntitle = [\"A\"]\ndescription = \"ONE\"\n",
         {{1, "title must be a text in quotes, not a whole number"},
          {2, "author must be a text in quotes, not true or false"},
          {4, "file must be a text in quotes, not a number"},
          {5, "title must be a text in quotes, not a list"},
          {6, "description must be a list of texts"}}},
        {"DescriptionLineNotText",
         head + "file = \"music/a.ogg\"\ntitle = \"A\"\ndescription = [\"A\", 2]\n",
         {{5, "line 2 of the description of track 1 must be a text in quotes, not a whole number"}}},
        {"TracksNotTables",
         "title = \"T\"\ntracks = \"music/a.ogg\"\n",
         {{2, "tracks must be [[tracks]] tables"}}},
        {"TracksOfOtherValues", "title = \"T\"\ntracks = [1, 2]\n", {{2, "not a list of other values"}}},
        {"SkinWrongSizeAndMissing",
         "title = \"T\"\nskin = \"badskin\"\n" + tracks(1),
         {{2, "'badskin/" + std::to_string(tables::skinPieces[0].resourceId) + ".gif' is " +
                  std::to_string(tables::skinPieces[1].width) + " x " +
                  std::to_string(tables::skinPieces[1].height) + "; that skin picture is " +
                  std::to_string(tables::skinPieces[0].width) + " x " +
                  std::to_string(tables::skinPieces[0].height)},
          {2, "'badskin/" + std::to_string(tables::skinPieces[1].resourceId) + ".gif' does not exist"}}},
        {"LoudnessUnknown",
         "title = \"T\"\nloudness = \"loud\"\n" + tracks(1),
         {{2, "loudness is \"track\", \"album\" or \"off\", not \"loud\""}}},
        {"LoudnessNotText",
         "title = \"T\"\nloudness = 1\n" + tracks(1),
         {{2, "loudness must be a text in quotes, not a whole number"}}},
        {"TargetNotNumber",
         "title = \"T\"\ntarget = \"-14\"\n" + tracks(1),
         {{2, "target must be a number of LUFS, not a text"}}},
        {"TargetOutOfReach",
         "title = \"T\"\ntarget = 3.5\n" + tracks(1),
         {{2, "target 3.5 LUFS is out of reach"}}},
        {"TargetNotANumber", "title = \"T\"\ntarget = nan\n" + tracks(1), {{2, "LUFS is out of reach"}}},
        {"SkinNotAFolder", "title = \"T\"\nskin = \"notafolder\"\n" + tracks(1), {{2, "is not a folder"}}},
        {"SkinMissing", "title = \"T\"\nskin = \"noskin\"\n" + tracks(1), {{2, "'noskin' does not exist"}}},
        {"SkinOutside", "title = \"T\"\nskin = \"elsewhere\"\n" + tracks(1), {{2, "leads out of the disk"}}},
        {"NotToml", "title = \"T\"\n[[tracks]\nfile = \"a\"\n", {{2, "not valid TOML"}}},
        {"NotUtf8", "title = \"\xFF\"\n", {{1, "not valid TOML"}}},
        // Letters with accents, which the TOML library must not meet outside escapes (see
        // TomlShield.h): fine in "..." texts and comments, told elsewhere.
        {"AccentsInTextsAndComments",
         "# Caf\xC3\xA9 tunes\ntitle = \"Caf\xC3\xA9\"\nauthor = \"\"\"Jo \\\n  \xC3\x89lan\"\"\"\n" +
             tracks(1),
         {}},
        {"AccentOutsideQuotes",
         "title = \"T\"\n\xCA\x92 = 1\n" + tracks(1),
         {{2, "not valid TOML: '\xCA\x92' outside quotes"}}},
        {"LastBlockCharacterInAText", "title = \"\xEF\xB3\xBF\"\n" + tracks(1), {}},
        {"AccentAloneInTheFile", "\xCA\x92", {{1, "not valid TOML"}}},
        {"AccentInALiteralText",
         "\ntitle = 'Caf\xC3\xA9'\n" + tracks(1),
         {{2, "in a '...' text: write that text in \"...\""}}},
        {"ProblemsInLineOrder",
         head + "title = \"" + longTitle + "\"\nfile = \"none.ogg\"\n",
         {{3, "the title of track 1 has 15 characters"}, {4, "'none.ogg' does not exist"}}},
    };
}

class DiskManifestTest : public ::testing::TestWithParam<Case> {
  protected:
    DiskFolder folder;
};

TEST_P(DiskManifestTest, TellsEveryProblemAtItsLine) {
    const Case& c = GetParam();
    const fs::path root = fs::canonical(folder.root());
    writeFile(root / tables::manifestName, c.manifest);
    disk::Disk disk;
    std::vector<disk::Problem> problems;
    EXPECT_EQ(disk::readDisk(root, disk, problems), c.problems.empty());
    std::string told;
    for (const disk::Problem& p : problems) told += disk::describe(p) + "\n";
    ASSERT_EQ(problems.size(), c.problems.size()) << told;
    for (std::size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(problems[i].line, c.problems[i].line) << told;
        EXPECT_NE(problems[i].what.find(c.problems[i].fragment), std::string::npos)
            << "wanted '" << c.problems[i].fragment << "' in:\n"
            << told;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DiskManifestTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

class DiskReadTest : public ::testing::Test {
  protected:
    DiskFolder folder;
};

TEST_F(DiskReadTest, ASoundDiskGivesItsValueFromTheFolderOrTheManifest) {
    const fs::path root = fs::canonical(folder.root());
    writeFile(root / tables::manifestName,
              "title = \"Borrowed Tunes\"\nauthor = \"Vari\xC3\xA9t\xC3\xA9s\"\nscroller = \"THANKS\"\nskin "
              "= \"skin/\"\n" +
                  sound.substr(sound.find('\n') + 1) +
                  "[[tracks]]\nfile = \"./music/b.ogg\"\ntitle = \"B\"\n");
    for (const fs::path& where : {root, root / tables::manifestName}) {
        disk::Disk disk;
        std::vector<disk::Problem> problems;
        ASSERT_TRUE(disk::readDisk(where, disk, problems)) << (problems.empty() ? "" : problems[0].what);
        EXPECT_EQ(disk.folder, root);
        EXPECT_EQ(disk.title, "Borrowed Tunes");
        EXPECT_EQ(disk.author, "Vari\xC3\xA9t\xC3\xA9s");
        EXPECT_EQ(disk.scroller, "THANKS");
        EXPECT_EQ(disk.skin, root / "skin");
        ASSERT_EQ(disk.tracks.size(), 2u);
        EXPECT_EQ(disk.tracks[0].file, "music/a.ogg");
        EXPECT_EQ(disk.tracks[0].path, root / "music/a.ogg");
        EXPECT_EQ(disk.tracks[0].title, "A");
        EXPECT_EQ(disk.tracks[0].description, (std::vector<std::string>{"ONE", "TWO"}));
        EXPECT_EQ(disk::descriptionText(disk.tracks[0]), "ONE\nTWO");
        EXPECT_EQ(disk.tracks[0].line, 5);
        EXPECT_EQ(disk.tracks[1].path, root / "music/b.ogg");
        EXPECT_TRUE(disk.tracks[1].description.empty());
    }
}

TEST_F(DiskReadTest, TheLevellingIsTheManifestsOrTheDefault) {
    const double standard = tables::loudnessLimits.defaultTargetLufs;
    struct Levelling {
        std::string keys;
        disk::LoudnessMode mode;
        double targetLufs;
    };
    const Levelling cases[] = {
        {"", disk::LoudnessMode::Track, standard},
        {"loudness = \"track\"\n", disk::LoudnessMode::Track, standard},
        {"loudness = \"album\"\n", disk::LoudnessMode::Album, standard},
        {"loudness = \"off\"\ntarget = -16\n", disk::LoudnessMode::Off, -16.0},
        {"target = -20.5\n", disk::LoudnessMode::Track, -20.5},
    };
    const fs::path root = fs::canonical(folder.root());
    for (const Levelling& c : cases) {
        writeFile(root / tables::manifestName, "title = \"T\"\n" + c.keys + tracks(1));
        disk::Disk disk;
        std::vector<disk::Problem> problems;
        ASSERT_TRUE(disk::readDisk(root, disk, problems))
            << c.keys << (problems.empty() ? "" : problems[0].what);
        EXPECT_EQ(disk.loudness, c.mode) << c.keys;
        EXPECT_EQ(disk.targetLufs, c.targetLufs) << c.keys;
    }
}

TEST_F(DiskReadTest, AManifestThatCannotBeReadIsOneProblemOnLineOne) {
    const fs::path root = fs::canonical(folder.root());
    disk::Disk disk;
    std::vector<disk::Problem> problems;
    EXPECT_FALSE(disk::readDisk(root, disk, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(disk::describe(problems[0]), "disk.toml:1: cannot be read: No such file or directory");

    // A FIFO named disk.toml is refused at once, not waited on.
    ASSERT_EQ(mkfifo((root / tables::manifestName).c_str(), 0600), 0);
    EXPECT_FALSE(disk::readDisk(root, disk, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].what, "cannot be read: not a regular file");
    fs::remove(root / tables::manifestName);

    writeFile(root / tables::manifestName, std::string(tables::diskLimits.maxManifestBytes + 1, '#'));
    EXPECT_FALSE(disk::readDisk(root, disk, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].what.find("larger than"), std::string::npos);
}

} // namespace
