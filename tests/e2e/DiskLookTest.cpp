// A disk in a European language and in a font of its own, as the window shows it: the real
// binary on a disk whose titles, descriptions and scroller hold accented letters, over a coloured
// window behind it. What the strips show is compared with the font's own glyph cells (the small
// titles' capitals, drawn a texel a pixel) and, strip by strip, with the frames the musicdisk's
// own scene draws for the same disk on a canvas of the test (every glyph, small letters and the
// waving ones included).
#include "disk/Manifest.h"
#include "font/ExtraGlyphs.h"
#include "font/Font.h"
#include "font/FontSheet.h"
#include "font/TextLayout.h"
#include "font/Utf8.h"
#include "presentation/FrameTick.h"
#include "tables/FontTable.h"
#include "tables/WindowTable.h"
#include "tests/e2e/Musicdisk.h"
#include "tests/support/OggFiles.h"
#include "tests/support/SceneRig.h"
#include "tests/support/XdndSource.h"
#include "tools/skingen/Gif.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace e2e {
namespace {

// The titles of the six rows, the descriptions and the scroller of the disk.
const std::vector<std::string> titles = {"\u00c7a va",          "Caf\u00e9",   "\u00c4\u00e4ni",
                                         "\u0141\u00f3d\u017a", "Stra\u00dfe", "\u00d8rsted"};
const std::string descriptions = "description = [\"Caf\u00e9 \u00c4\u00e4ni \u0141\u00f3d\u017a\", "
                                 "\"Stra\u00dfe \u00d8rsted\", \"\u201c\u00c7a va\u201d \u2013 [ok]\"]\n";
const std::string scroller =
    "Caf\u00e9, \u00c4\u00e4ni, \u0141\u00f3d\u017a, Stra\u00dfe, \u00d8rsted, \u00c7a va! ";

// The three strips of a window screenshot or of a canvas, each as its pixels row by row.
using Strips = std::array<std::vector<std::uint32_t>, std::size(tables::strips)>;

Strips windowStrips(const std::vector<std::uint32_t>& window) {
    Strips strips;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const tables::Strip& s = tables::strips[i];
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                strips[i].push_back(window[static_cast<std::size_t>(s.windowY + y) * tables::windowWidth +
                                           static_cast<std::size_t>(s.windowX + x)]);
    }
    return strips;
}

Strips canvasStrips(const testsupport::SceneRig& rig) {
    Strips strips;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const tables::Strip& s = tables::strips[i];
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) strips[i].push_back(rig.pixel(s.sourceX + x, s.sourceY + y));
    }
    return strips;
}

class DiskLookTest : public MusicdiskTest {
  protected:
    // The disk in the test's folder, or in its subfolder `sub` ("bold/"), titled `title`: its
    // tracks and its manifest, with `extra` keys before its tracks.
    void writeDisk(const std::string& extra, const std::string& sub = "", const std::string& title = "") {
        std::string manifest = "title = \"" + (title.empty() ? windowTitle : title) + "\"\nscroller = \"" +
                               scroller + "\"\n" + extra;
        fs::create_directories(folder.path(sub));
        for (std::size_t i = 0; i < titles.size(); ++i) {
            const std::string track = "track" + std::to_string(i) + ".ogg";
            fs::copy_file(std::string(GLASSWING_BUILD_DIR) + "/tracks/vesper.ogg", folder.path(sub + track),
                          fs::copy_options::skip_existing);
            manifest +=
                "[[tracks]]\nfile = \"" + track + "\"\ntitle = \"" + titles[i] + "\"\n" + descriptions;
        }
        std::ofstream(folder.path(sub + "disk.toml")) << manifest;
    }
    disk::Disk readDisk(const std::string& sub = "") {
        disk::Disk disk;
        std::vector<disk::Problem> problems;
        EXPECT_TRUE(disk::readDisk(folder.path(sub), disk, problems))
            << (problems.empty() ? "" : disk::describe(problems[0]));
        return disk;
    }
    // `glasswing --check` on the disk: its status and what it said on stderr.
    std::pair<int, std::string> check() {
        testsupport::ChildProcess child({binary, "--check", folder.path("")},
                                        {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
        const std::optional<int> status = child.waitExit(60s);
        if (!status) child.kill();
        return {status.value_or(-1), child.stderrText()};
    }
    // Starts the musicdisk on the disk over a coloured window and waits for its frames.
    void start() {
        behind = xserver->colouredWindow(screenWidth / 2 - 250, screenHeight / 2 - 250, 500, 500, 0x2080c0);
        launch({}, {folder.path("")});
        ASSERT_TRUE(waitForFrames()) << musicdisk->stderrText();
    }
    void TearDown() override {
        if (behind != 0) xserver->destroyWindow(behind);
        MusicdiskTest::TearDown();
    }

    // Whether a screenshot of the window shows, in all three strips, one frame the scene draws for
    // `disk` from its start: the scene is driven frame by frame on a canvas of the test, as the
    // frame tick drives it in the musicdisk, up to `frames` frames. The frame found, or -1.
    static int frameShown(const disk::Disk& disk, const std::function<std::vector<std::uint32_t>()>& shot,
                          int frames) {
        testsupport::SceneRig rig(disk);
        rig.show.scene.layers.reuseLayers = false;
        const Strips shown = windowStrips(shot());
        for (int frame = 0; frame < frames; ++frame) {
            presentation::frameTick(rig.show); // draws the frame into the canvas, then moves on
            rig.canvas.readBack(0, 0, rig.width, rig.height);
            if (canvasStrips(rig) == shown) return frame;
        }
        return -1;
    }

    testsupport::TempDir folder;
    testsupport::XWindow behind = 0;
};

// How the glyph cells of a small title's capitals (drawn at size 8, a texel a pixel) compare with
// the window: the pixels that differ, of those compared, and how many of them the glyphs light.
// The layout gives where each character stands; which glyph it must show comes from the font's
// own tables: the built-in font's classic cell or second table's, the sheet's cell of the code
// point. A glyph's columns 1 to 5 are its own; the quads of its neighbours reach into the others.
struct GlyphMatch {
    int compared = 0, lit = 0, differing = 0;
};

char32_t expectedCell(char32_t character, const render::Font& font) {
    if (font.kind == render::FontKind::sheet || character <= 'Z') return character;
    const render::ExtraGlyph* glyph = render::findExtraGlyph(character);
    return glyph != nullptr ? glyph->cell : tables::blankFontCell;
}

GlyphMatch compareCapitals(const std::vector<std::uint32_t>& window, const render::Font& font, int row) {
    GlyphMatch match;
    std::vector<render::TextVertex> quads;
    const tables::Strip& list = tables::strips[0];
    const std::string& title = titles[static_cast<std::size_t>(row)];
    render::layoutText(quads, 340, 70 + 10 * row, 8, title.c_str(), render::Wave{}, font.kind);
    std::size_t q = 0;
    for (std::size_t at = 0; at < title.size(); q += 4) {
        const char32_t character = render::nextCodePoint(title, at);
        if (q + 3 >= quads.size() || quads[q + 2].x - quads[q].x != tables::fontCellSize)
            continue; // narrow: not a texel a pixel
        const char32_t cell = expectedCell(character, font);
        const int column = static_cast<int>(cell % tables::fontCellColumns),
                  cellRow = static_cast<int>(cell / tables::fontCellColumns) - 1;
        for (int y = 0; y < tables::fontCellSize; ++y)
            for (int x = 1; x <= 5; ++x) {
                const bool lit = font.pixels[static_cast<std::size_t>(
                                     (cellRow * tables::fontCellSize + y) * tables::fontImageWidth +
                                     column * tables::fontCellSize + x)] != 0;
                const int wx = list.windowX + static_cast<int>(quads[q].x) + x - list.sourceX,
                          wy = list.windowY + static_cast<int>(quads[q].y) + y - list.sourceY;
                const std::uint32_t p = window[static_cast<std::size_t>(wy) * tables::windowWidth + wx];
                const bool bright = (p >> 16 & 0xff) > 180 && (p >> 8 & 0xff) > 180 && (p & 0xff) > 180;
                ++match.compared;
                match.lit += lit;
                match.differing += bright != lit;
            }
    }
    return match;
}

// A starting sheet repainted: every lit pixel also lights the one to its right, a bold face
// that the built-in font does not draw.
void writeBoldSheet(const std::string& path) {
    int height = 0;
    std::vector<std::uint8_t> sheet = render::startingSheet(height);
    for (std::size_t i = sheet.size() - 1; i > 0; --i)
        if (sheet[i - 1] != 0 && i % tables::fontImageWidth != 0) sheet[i] = 255;
    skingen::writeGreyGif(path, sheet, tables::fontImageWidth, height);
}

TEST_F(DiskLookTest, AccentedTextsPassTheCheckAndTheWindowShowsThemInTheFontsGlyphs) {
    windowTitle = "Musiikkia";
    writeDisk("");
    const auto [status, said] = check();
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said, "");
    start();
    // The small titles' capitals, Ä Ł Ø among them, light exactly their glyphs' pixels.
    std::vector<std::uint32_t> shot = windowPixels();
    for (int row = 1; row < static_cast<int>(titles.size()); ++row) {
        SCOPED_TRACE(titles[static_cast<std::size_t>(row)]);
        const GlyphMatch match = compareCapitals(shot, render::builtInFont(), row);
        EXPECT_GT(match.lit, 0);
        EXPECT_EQ(match.differing, 0);
    }
    // All three strips are a frame of the disk's scene.
    const disk::Disk disk = readDisk();
    EXPECT_TRUE(eventually(
        [&] {
            return frameShown(
                       disk, [this] { return windowPixels(); }, 3000) >= 0;
        },
        60s, 1s))
        << "the strips show no frame the scene draws for the disk";
}

TEST_F(DiskLookTest, ADisksOwnFontSheetDrawsItsTexts) {
    windowTitle = "Lihavoitu";
    writeBoldSheet(folder.path("bold.gif"));
    writeDisk("font = \"bold.gif\"\n");
    const auto [status, said] = check();
    EXPECT_EQ(status, 0) << said;
    start();
    const disk::Disk disk = readDisk();
    ASSERT_EQ(disk.font.kind, render::FontKind::sheet);
    std::vector<std::uint32_t> shot = windowPixels();
    for (int row = 1; row < static_cast<int>(titles.size()); ++row) {
        SCOPED_TRACE(titles[static_cast<std::size_t>(row)]);
        EXPECT_EQ(compareCapitals(shot, disk.font, row).differing, 0) << "not the sheet's glyphs";
        EXPECT_GT(compareCapitals(shot, render::builtInFont(), row).differing, 0) << "the built-in glyphs";
    }
    EXPECT_TRUE(eventually(
        [&] {
            return frameShown(
                       disk, [this] { return windowPixels(); }, 3000) >= 0;
        },
        60s, 1s))
        << "the strips show no frame the scene draws in the disk's font";
}

// Dropped onto the window, a disk with its own font sheet brings its font, and a disk without one
// the built-in font back.
TEST_F(DiskLookTest, ADroppedDiskBringsItsFontAndTheNextOneTheBuiltInOne) {
    windowTitle = "Musiikkia";
    writeDisk("");
    writeDisk("font = \"bold.gif\"\n", "bold/", "Lihavoitu");
    writeBoldSheet(folder.path("bold/bold.gif"));
    start();
    const disk::Disk bold = readDisk("bold/");
    auto showsCapitals = [this](const render::Font& font) {
        return eventually([&] {
            const std::vector<std::uint32_t> shot = windowPixels();
            for (int row = 1; row < static_cast<int>(titles.size()); ++row)
                if (compareCapitals(shot, font, row).differing != 0) return false;
            return true;
        });
    };
    for (const auto& [where, title, font] :
         {std::tuple{folder.path("bold"), "Lihavoitu", &bold.font},
          std::tuple{folder.path(""), "Musiikkia", &render::builtInFont()}}) {
        SCOPED_TRACE(title);
        std::string failure;
        ASSERT_TRUE(testsupport::dropFiles(xserver->name(), window, 200, 200, {where}, failure)) << failure;
        EXPECT_EQ(xserver->findWindow(title), window) << musicdisk->stderrText();
        EXPECT_TRUE(showsCapitals(*font)) << "the small titles are not in the dropped disk's font";
    }
}

} // namespace
} // namespace e2e
