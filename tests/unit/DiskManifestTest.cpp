// The manifest's error table: every kind of problem a musician can make in disk.toml, each case
// a whole manifest read from a real disk folder (files, a folder named like a file, a symbolic
// link out of the disk, skins made of the built-in pictures), with the lines it must be told at.
#include "disk/Manifest.h"
#include "font/FontSheet.h"
#include "platform/Resources.h"
#include "tables/DiskTable.h"
#include "tables/FontTable.h"
#include "tables/WindowTable.h"
#include "tests/support/OggFiles.h"
#include "tests/support/SkinFiles.h"
#include "tools/skingen/Gif.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// One problem a manifest must be told of. The line is compared exactly, counted from 1, while the
// fragment need only occur somewhere in the text, so wording around it can change without touching
// the case.
struct Expected {
    int line;
    std::string fragment; // a piece of the problem's text
};

// The name becomes part of the gtest test name, so it must be unique and made of letters and
// digits. An empty list of problems means the manifest must be accepted; otherwise the list must
// be complete and in the order the reader tells them.
struct Case {
    const char* name;
    std::string manifest;
    std::vector<Expected> problems;
};

// gtest prints a test's parameter with this operator. The name alone keeps the output readable,
// where some manifests hold keys of 100000 parts.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

// Makes the missing parent folders and replaces a file that is already there. The stream is a
// temporary, closed at the end of the statement, so the bytes are in the file before the caller
// goes on to read it.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The embedded picture's bytes as a string that can hold zeros, since the size is given; an id
// that isn't found gives an empty string.
std::string resourceBytes(int id) {
    const platform::EmbeddedResource* r = platform::findResource(id);
    return r == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(r->bytes), r->size);
}

// A skin folder with the six built-in pictures under their names.
void writeSkin(const fs::path& folder) {
    // A picture's file name is its resource id followed by the extension, which is how the
    // reader's messages name it too.
    for (const tables::SkinPiece& piece : tables::skinPieces)
        writeFile(folder / (std::to_string(piece.resourceId) + tables::skinPictureExtension),
                  resourceBytes(piece.resourceId));
}

// The starting font sheet, its cells of the characters `clear` holds left unlit; `extraPixels`
// more rows of pixels make it a sheet of another size.
void writeSheet(const fs::path& path, const std::u32string& clear = U"", int extraPixels = 0) {
    // Filled in by startingSheet, and needed below for the picture's size.
    int height = 0;
    std::vector<std::uint8_t> sheet = render::startingSheet(height);
    for (char32_t c : clear) {
        // The index counts cells from the sheet's first code, so characters in `clear` must not
        // come before it: the subtraction would wrap round to a huge index.
        const std::size_t cell = c - tables::sheetFirstCode;
        for (std::size_t y = 0; y < tables::fontCellSize; ++y)
            for (std::size_t x = 0; x < tables::fontCellSize; ++x)
                sheet[(cell / tables::fontCellColumns * tables::fontCellSize + y) * tables::fontImageWidth +
                      cell % tables::fontCellColumns * tables::fontCellSize + x] = 0;
    }
    // The added rows go at the bottom, unlit, so the cells above keep their places. Four of them
    // give the 180 rows that the FontSheetOfAnotherSize case names, from a sheet of 176.
    sheet.resize(sheet.size() + static_cast<std::size_t>(extraPixels) * tables::fontImageWidth, 0);
    fs::create_directories(path.parent_path());
    skingen::writeGreyGif(path.string(), sheet, tables::fontImageWidth, height + extraPixels);
}

// The disk folder every case reads: two track files, a folder named like one, a link that leads
// out, a sound skin and a skin with one picture of another's size and one missing, skins tinted
// with the key colour and without it, and font sheets.
class DiskFolder {
  public:
    // Lays out sound and broken material side by side; a case picks what it needs by the paths its
    // manifest names. No disk.toml is written here, which the test of an unreadable manifest
    // depends on.
    DiskFolder() {
        writeFile(root() / "music/a.ogg", "not decoded by the manifest reader");
        writeFile(root() / "music/b.ogg", "either");
        fs::create_directories(root() / "music/folder.ogg");
        writeFile(outside.path("secret.ogg"), "outside the disk");
        // Both links lead to things that exist, so a reader that merely checked for existence
        // would accept them. One is a link as the file itself, the other a folder on the way to
        // it; the music folder must already be there to hold the first.
        fs::create_symlink(outside.path("secret.ogg"), root() / "music/link.ogg");
        fs::create_symlink(outside.path(""), root() / "elsewhere");
        writeSkin(root() / "skin");
        // Starts as a complete skin and is then spoilt in two places, so that exactly two problems
        // are expected: the first picture gets the second one's bytes, and so its size, and the
        // second picture is removed.
        writeSkin(root() / "badskin");
        const tables::SkinPiece& first = tables::skinPieces[0];
        const tables::SkinPiece& second = tables::skinPieces[1];
        writeFile(root() / "badskin" / (std::to_string(first.resourceId) + ".gif"),
                  resourceBytes(second.resourceId));
        fs::remove(root() / "badskin" / (std::to_string(second.resourceId) + ".gif"));
        writeFile(root() / "notafolder", "a file");
        // With the last argument true the key colour is tinted as well, and the
        // SkinTintedKeyColour case expects a refusal; without it the same tint is accepted.
        testsupport::writeTintedSkin(root() / "tinted", testsupport::hueTurn, true);
        testsupport::writeTintedSkin(root() / "masked", testsupport::hueTurn);
        testsupport::writeTintedSkin(root() / "rim", testsupport::rimTint);
        writeSheet(root() / "font.gif");
        writeSheet(root() / "fonts/nozed.gif", U"Zz\u017b\u017c");
        writeSheet(root() / "fonts/tall.gif", U"", 4);
        writeFile(root() / "fonts/text.gif", "not a picture");
    }
    // The path may itself run through a symbolic link, depending on where temporary folders are
    // kept, so the tests take its canonical form before they compare paths with it.
    fs::path root() const { return fs::path(disk.path("disk")); }

  private:
    // Two separate temporary folders: what the links point at must not lie under the disk's own
    // root, or they would not lead out of it.
    testsupport::TempDir disk, outside;
};

std::string tracks(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "[[tracks]]\nfile = \"music/a.ogg\"\ntitle = \"A\"\n";
    return text;
}

// A manifest with nothing wrong in it. Its disk title must stay alone on the first line, because
// one test cuts that line off and puts its own header in its place.
const std::string sound = R"(title = "TEST DISK"
[[tracks]]
file = "music/a.ogg"
title = "A"
description = ["ONE", "TWO"]
)";

const std::string head = "title = \"TEST DISK\"\n[[tracks]]\n"; // lines 1 and 2

// A dotted key of `parts` parts, bare ("a.a.a") or quoted ("a"."a"."a").
std::string keyOf(int parts) {
    std::string key = "a";
    for (int i = 1; i < parts; ++i) key += ".a";
    return key;
}
// Spaces around the dots are allowed by TOML, so a count of key parts has to step over them as
// well as over the quotes: quotedKeyOf(2) is "a" . "a".
std::string quotedKeyOf(int parts) {
    std::string key = "\"a\"";
    for (int i = 1; i < parts; ++i) key += " . \"a\"";
    return key;
}

// Texts at and just over a limit are made from the tables, but the fragments spell out numbers
// such as 14, 15, 24 and 99. Changing a limit therefore means changing those fragments too.
std::vector<Case> cases() {
    // One character over the limit, the least that must be refused; the message expects 24, so the
    // limit itself is 23.
    const std::string longLine(tables::diskLimits.descriptionCharacters + 1, 'X');
    const std::string longTitle(tables::diskLimits.titleCharacters + 1, 'T');
    // Exactly at the limit, used in the SoundDisk case to show that the longest permitted title is
    // accepted.
    const std::string fullTitle(tables::diskLimits.titleCharacters, 'T');
    const int most = tables::diskLimits.maxTracks;
    // A hex escape in a C++ string takes in all the hex digits that follow it, so a text with a
    // letter from a to f after one is split in two literals, or has that letter written as an
    // escape as well (\x65 for e). Joining such literals would change the bytes. Escapes with a
    // doubled backslash are left for the TOML parser to read, and count as part of their line.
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
        // Every character the font lacks, each once, in one problem a text.
        {"TitleCharactersNotInFont",
         head + "file = \"music/a.ogg\"\ntitle = \"\xCE\xA9 \xE2\x82\xAC\xCE\xA9 \xC3\x89\"\n",
         {{4, "the title of track 1: the font has no \"\xCE\xA9\", \"\xE2\x82\xAC\" (U+03A9, U+20AC)"}}},
        {"DescriptionCharacterNotInFont",
         head + "file = \"music/a.ogg\"\ntitle = \"A\"\ndescription = [\"OK\",\n"
                "\"[\xE2\x98\x85]\"]\n",
         {{6, "line 2 of the description of track 1: the font has no \"\xE2\x98\x85\" (U+2605)"}}},
        {"ScrollerCharacterNotInFont",
         "title = \"T\"\nscroller = \"A~B\xE2\x80\xA6\"\n" + tracks(1),
         {{2, "the scroller: the font has no \"\xE2\x80\xA6\" (U+2026)"}}},
        {"ScrollerNewline",
         "title = \"T\"\nscroller = \"A\\nB\"\n" + tracks(1),
         {{2, "the scroller: the font has no U+000A"}}},
        // The letters of Europe's languages and the marks people type.
        {"EuropeanTexts",
         "title = \"T\"\nscroller = \"\xE2\x80\x9C\xC3\x87"
         "a va\xE2\x80\x9D \xE2\x80\x93 _[]{}|~^\\\\`\"\n"
         "[[tracks]]\nfile = \"music/a.ogg\"\ntitle = \"Caf\xC3\xA9 \xC3\x84\xC3\xA4ni\"\n"
         "description = [\"\xC5\x81\xC3\xB3"
         "d\xC5\xBA Stra\xC3\x9F\x65\", \"\xC3\x98rsted\xE2\x80\x99s\"]\n",
         {}},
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
         {{2, "unknown key 'scroler'; a disk has title, author, scroller, skin, font and [[tracks]]"},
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
        // A tint of the key colour too: the window would show the whole square.
        {"SkinTintedKeyColour",
         "title = \"T\"\nskin = \"tinted\"\n" + tracks(1),
         {
             {2,
              "no pixel of the skin is the key colour 255,252,255, which the window leaves out: the window "
              "would be a square (it has "},
         }},
        {"SkinTintKeptTheKeyColour", "title = \"T\"\nskin = \"masked\"\n" + tracks(1), {}},
        {"FontSheet",
         "title = \"T\"\nfont = \"font.gif\"\nscroller = \"Stra\xC3\x9F"
         "e \xE2\x80\x93 {x}\"\n"
         "[[tracks]]\nfile = \"music/a.ogg\"\ntitle = \"Caf\xC3\xA9 \xC3\x98rsted\"\n",
         {}},
        {"FontSheetLacksCharacters",
         "title = \"T\"\nfont = \"fonts/nozed.gif\"\nscroller = \"Zo\xC5\xBB z\xC5\xBC Zz\"\n" + tracks(1),
         {{3, "the scroller: the font has no \"Z\", \"\xC5\xBB\", \"z\", \"\xC5\xBC\" (U+005A, U+017B, "
              "U+007A, U+017C)"}}},
        {"FontSheetOfAnotherSize",
         "title = \"T\"\nfont = \"fonts/tall.gif\"\n" + tracks(1),
         {{2, "the font sheet 'fonts/tall.gif' is 128 x 180; a font sheet is 128 pixels wide"}}},
        {"FontSheetNotAPicture",
         "title = \"T\"\nfont = \"fonts/text.gif\"\nscroller = \"\xCE\xA9\"\n" + tracks(1),
         {{2, "'fonts/text.gif' is not a GIF picture that decodes"}}},
        {"FontSheetMissing",
         "title = \"T\"\nfont = \"none.gif\"\n" + tracks(1),
         {{2, "'none.gif' does not exist"}}},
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
        // Deep nesting, told before the TOML parser recurses through it (see the small-stack test).
        {"DeepDottedKey", "title = \"T\"\n" + keyOf(100000) + " = 1\n", {{2, "a key of more than"}}},
        {"DeepTableHeader",
         "title = \"T\"\n" + tracks(1) + "[" + keyOf(100000) + "]\n",
         {{5, "a key of more"}}},
        {"DeepQuotedKey",
         "title = \"T\"\n\n" + quotedKeyOf(tables::manifestNesting.keyParts + 1) + " = 1\n",
         {{3, "a key of more than"}}},
        {"KeyAsLongAsMayBe",
         "title = \"T\"\n" + keyOf(tables::manifestNesting.keyParts) + " = 1.5\n" + tracks(1),
         {{2, "unknown key 'a'"}}},
        {"DeepLists",
         "title = \"T\"\nx = " + std::string(100000, '[') + std::string(100000, ']') + "\n",
         {{2, "nested more than"}}},
        {"DeepInlineTables",
         "title = \"T\"\nx = " + std::string(tables::manifestNesting.depth + 1, '{') + "\n",
         {{2, "nested more than"}}},
        {"DottedTextsAreNoKeys",
         "title = \"" + keyOf(100) + "\"\n" + tracks(1) + "# " + keyOf(100) + "\n",
         {}},
        // Names Windows cannot open, in any part of the path: the disk ships for Windows too.
        {"WindowsDeviceName", head + "file = \"music/nul.ogg\"\ntitle = \"A\"\n", {{3, "for a device"}}},
        {"WindowsDeviceNameAnyCase",
         head + "file = \"Con.tar.gz\"\ntitle = \"A\"\n",
         {{3, "Windows keeps the name 'Con.tar.gz' for a device"}}},
        {"WindowsDeviceFolder", head + "file = \"lpt1/a.ogg\"\ntitle = \"A\"\n", {{3, "for a device"}}},
        {"WindowsDeviceWithSpace", head + "file = \"aux .ogg\"\ntitle = \"A\"\n", {{3, "for a device"}}},
        {"WindowsComPort", head + "file = \"COM9\"\ntitle = \"A\"\n", {{3, "for a device"}}},
        {"WindowsTrailingDot", head + "file = \"music./a.ogg\"\ntitle = \"A\"\n", {{3, "last '.'"}}},
        {"WindowsTrailingSpace", head + "file = \"a.ogg \"\ntitle = \"A\"\n", {{3, "last ' '"}}},
        {"WindowsQuestionMark", head + "file = \"a?.ogg\"\ntitle = \"A\"\n", {{3, "no '?'"}}},
        {"WindowsColon", head + "file = \"a:b.ogg\"\ntitle = \"A\"\n", {{3, "no ':'"}}},
        {"WindowsOthers",
         head + "file = \"<a>\"\ntitle = \"A\"\n[[tracks]]\nfile = \"a|b\"\ntitle = \"A\"\n[[tracks]]\n"
                "file = \"a*\"\ntitle = \"A\"\n[[tracks]]\nfile = 'a\"b'\ntitle = \"A\"\n",
         {{3, "no '<'"}, {6, "no '|'"}, {9, "no '*'"}, {12, "no '\"'"}}},
        {"WindowsControlCharacter",
         head + "file = \"music/a\\u0007.ogg\"\ntitle = \"A\"\n",
         {{3, "no control character"}}},
        {"WindowsNamesThatAreFine",
         head +
             "file = \"music/a.ogg\"\ntitle = \"A\"\n[[tracks]]\nfile = \"./music/b.ogg\"\ntitle = \"B\"\n",
         {}},
        {"ProblemsInLineOrder",
         head + "title = \"" + longTitle + "\"\nfile = \"none.ogg\"\n",
         {{3, "the title of track 1 has 15 characters"}, {4, "'none.ogg' does not exist"}}},
    };
}

// gtest makes a new fixture for each case, so each has a fresh folder and no manifest or other
// file is carried from one case to the next.
class DiskManifestTest : public ::testing::TestWithParam<Case> {
  protected:
    DiskFolder folder;
};

TEST_P(DiskManifestTest, TellsEveryProblemAtItsLine) {
    const Case& c = GetParam();
    // canonical needs a path that exists; the fixture has built the folder by now.
    const fs::path root = fs::canonical(folder.root());
    writeFile(root / tables::manifestName, c.manifest);
    disk::Disk disk;
    std::vector<disk::Problem> problems;
    // The result must agree with the list: true exactly when the case expects no problems.
    EXPECT_EQ(disk::readDisk(root, disk, problems), c.problems.empty());
    // All the problems in one text, shown with any failure below, so that a wrong count also tells
    // which problem was extra or is lacking.
    std::string told;
    for (const disk::Problem& p : problems) told += disk::describe(p) + "\n";
    // Stops the test on a different count, because the loop reads both lists with the same index.
    ASSERT_EQ(problems.size(), c.problems.size()) << told;
    for (std::size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(problems[i].line, c.problems[i].line) << told;
        EXPECT_NE(problems[i].what.find(c.problems[i].fragment), std::string::npos)
            << "wanted '" << c.problems[i].fragment << "' in:\n"
            << told;
    }
}

// Without this function gtest would number the cases; with it a failing one is found, and can be
// run alone, by its name.
INSTANTIATE_TEST_SUITE_P(Cases, DiskManifestTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The same disk folder for tests that write their own manifests and look further than the list of
// problems, at the values read, the warnings and the stack used.
class DiskReadTest : public ::testing::Test {
  protected:
    DiskFolder folder;
};

TEST_F(DiskReadTest, ASoundDiskGivesItsValueFromTheFolderOrTheManifest) {
    // The expected paths below are built from this root and compared exactly, so it has to be free
    // of links, as the paths the reader gives are.
    const fs::path root = fs::canonical(folder.root());
    writeFile(root / tables::manifestName,
              "title = \"Borrowed Tunes\"\nauthor = \"Vari\xC3\xA9t\xC3\xA9s\"\nscroller = \"THANKS\"\nskin "
              "= \"skin/\"\n" +
                  sound.substr(sound.find('\n') + 1) +
                  "[[tracks]]\nfile = \"./music/b.ogg\"\ntitle = \"B\"\n");
    // The reader takes either the disk's folder or the manifest in it, and both must give the same
    // disk, with the folder as its root.
    for (const fs::path& where : {root, root / tables::manifestName}) {
        disk::Disk disk;
        std::vector<disk::Problem> problems;
        ASSERT_TRUE(disk::readDisk(where, disk, problems)) << (problems.empty() ? "" : problems[0].what);
        EXPECT_EQ(disk.folder, root);
        EXPECT_EQ(disk.title, "Borrowed Tunes");
        EXPECT_EQ(disk.author, "Vari\xC3\xA9t\xC3\xA9s");
        EXPECT_EQ(disk.scroller, "THANKS");
        // The manifest says "skin/". Paths compare part by part and a closing slash counts as an
        // empty last part, so this holds only if the reader drops it.
        EXPECT_EQ(disk.skin, root / "skin");
        ASSERT_EQ(disk.tracks.size(), 2u);
        // The file stays as the manifest writes it, while the path is the full one inside the
        // disk's folder.
        EXPECT_EQ(disk.tracks[0].file, "music/a.ogg");
        EXPECT_EQ(disk.tracks[0].path, root / "music/a.ogg");
        EXPECT_EQ(disk.tracks[0].title, "A");
        EXPECT_EQ(disk.tracks[0].description, (std::vector<std::string>{"ONE", "TWO"}));
        // Lines are joined with a newline between them and none after the last.
        EXPECT_EQ(disk::descriptionText(disk.tracks[0]), "ONE\nTWO");
        EXPECT_EQ(disk.tracks[0].line, 5);
        // Written as "./music/b.ogg"; the comparison is of the path's text, not of the file it
        // leads to, so the "." must be gone.
        EXPECT_EQ(disk.tracks[1].path, root / "music/b.ogg");
        EXPECT_TRUE(disk.tracks[1].description.empty());
    }
}

// A track that is a link out of the disk is told, and left unresolved: nothing may open it.
TEST_F(DiskReadTest, ALinkOutOfTheDiskIsNeverResolved) {
    const fs::path root = fs::canonical(folder.root());
    writeFile(root / tables::manifestName, head + "file = \"music/link.ogg\"\ntitle = \"A\"\n");
    disk::Disk disk;
    std::vector<disk::Problem> problems;
    EXPECT_FALSE(disk::readDisk(root, disk, problems));
    // The track stays in the list although the disk is refused, and its empty path is what marks
    // it as unresolved. The size is asserted first because the next line reads the track.
    ASSERT_EQ(disk.tracks.size(), 1u);
    EXPECT_TRUE(disk.tracks[0].path.empty()) << disk.tracks[0].path;
}

// Read on a thread with a small stack (1 MiB, as some systems give), deep manifests are told,
// not crashed on; the deepest one a manifest may be is read through.
TEST_F(DiskReadTest, DeepManifestsAreToldOnASmallStack) {
    const fs::path root = fs::canonical(folder.root());
    const int parts = tables::manifestNesting.keyParts, depth = tables::manifestNesting.depth;
    // Grows from the inside out. With keys of 2 parts and a depth of 3 the loop runs twice and
    // gives {a.a = {a.a = 1}}: one pair of braces fewer than the depth.
    std::string deepest = "1";
    for (int i = 1; i < depth; ++i) deepest = "{" + keyOf(parts) + " = " + deepest + "}";
    // The first four put an overlong key in each place a key can stand: before a value, in a table
    // header, in a [[...]] header and inside an inline table. The last has its header, its key and
    // its nested tables all at their limits; the "unknown key" expected of it shows that it was
    // parsed to the end and then judged by its content.
    const std::vector<std::pair<std::string, std::string>> manifests = {
        {"title = \"T\"\n" + keyOf(100000) + " = 1\n", "a key of more than"},
        {"title = \"T\"\n[" + keyOf(100000) + "]\n", "a key of more than"},
        {"title = \"T\"\n[[" + keyOf(100000) + "]]\n", "a key of more than"},
        {"title = \"T\"\nx = {" + keyOf(100000) + " = 1}\n", "a key of more than"},
        {"title = \"T\"\n[" + keyOf(parts) + "]\n" + keyOf(parts) + " = " + deepest + "\n", "unknown key"},
    };
    for (const auto& [manifest, told] : manifests) {
        // Carries the input to the thread and the problems back, since a pthread gets a single
        // pointer. The text is only pointed at and belongs to the list above, which outlives the
        // thread.
        struct Read {
            const std::string* text;
            fs::path folder;
            std::vector<disk::Problem> problems;
        } read{&manifest, root, {}};
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        // The size must be in the attributes before the thread is created. 1 << 20 is 1048576
        // bytes, the 1 MiB meant above.
        pthread_attr_setstacksize(&attributes, std::size_t{1} << 20);
        pthread_t thread;
        ASSERT_EQ(pthread_create(
                      &thread, &attributes,
                      [](void* context) -> void* {
                          // The lambda captures nothing, as it must to be passed as a plain
                          // function pointer, so what it needs comes through the context.
                          auto* r = static_cast<Read*>(context);
                          disk::Disk disk;
                          // Parses the text directly instead of going through a file, so the small
                          // stack is spent on reading the manifest alone.
                          disk::readManifest(*r->text, r->folder, disk, r->problems);
                          return nullptr;
                      },
                      &read),
                  0);
        // The join must come before the problems are looked at: until then the thread may still be
        // writing them, and `read`, which it points to, must not go out of scope.
        pthread_join(thread, nullptr);
        pthread_attr_destroy(&attributes);
        // Other problems may be told along with the wanted one, as some of these manifests have no
        // tracks, so it is searched for among them all.
        std::string all;
        for (const disk::Problem& p : read.problems) all += p.what + "\n";
        EXPECT_NE(all.find(told), std::string::npos) << all;
    }
}

// A skin whose key colour stayed but that has many pixels a few steps off it plays, with a
// warning that says how many and their colour; the sound skins warn of nothing.
TEST_F(DiskReadTest, ASkinWithARimOfNearKeyPixelsIsWarnedOf) {
    const fs::path root = fs::canonical(folder.root());
    for (const char* skin : {"rim", "skin", "masked"}) {
        SCOPED_TRACE(skin);
        writeFile(root / tables::manifestName,
                  "title = \"T\"\nskin = \"" + std::string(skin) + "\"\n" + tracks(1));
        disk::Disk disk;
        std::vector<disk::Problem> problems;
        // Holds for the rim as well: a warning goes into the disk's own list and does not make the
        // reading fail.
        EXPECT_TRUE(disk::readDisk(root, disk, problems));
        if (std::string(skin) != "rim") {
            // The text after << is evaluated only when the check fails, which is when there is a
            // first warning to show.
            EXPECT_TRUE(disk.warnings.empty()) << disk.warnings[0].what;
            continue;
        }
        ASSERT_EQ(disk.warnings.size(), 1u);
        EXPECT_EQ(disk.warnings[0].line, 2);
        // rfind with position 0 can match only at the very start, so this checks how the warning
        // begins; the count of pixels that follows is left open.
        EXPECT_EQ(disk.warnings[0].what.rfind("warning: the skin has ", 0), 0u) << disk.warnings[0].what;
        // The key colour is 255,252,255, so this one is 2 steps off in green and 3 in blue: near
        // to it, yet not equal, and so not left out of the window.
        EXPECT_NE(disk.warnings[0].what.find("most of them 255,254,252"), std::string::npos)
            << disk.warnings[0].what;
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
    // The same list is passed again without being emptied, and one problem is expected once more:
    // the reader must clear what an earlier call left in it. Opening a FIFO for reading normally
    // waits for a writer, and there is none here, so a reader that did so would hang the test.
    EXPECT_FALSE(disk::readDisk(root, disk, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].what, "cannot be read: not a regular file");
    // Must go before the next manifest is written: writeFile would open the FIFO itself and wait
    // for someone to read it.
    fs::remove(root / tables::manifestName);

    // One byte over the limit, and all of it a single TOML comment, so the size is told rather
    // than a fault in the syntax.
    writeFile(root / tables::manifestName, std::string(tables::diskLimits.maxManifestBytes + 1, '#'));
    EXPECT_FALSE(disk::readDisk(root, disk, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].what.find("larger than"), std::string::npos);
}

} // namespace
