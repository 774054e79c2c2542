#include "app/SkinPictures.h"
#include "disk/SkinCheck.h"
#include "platform/GifPicture.h"
#include "platform/Resources.h"
#include "tables/WindowTable.h"
#include "tests/support/OggFiles.h"
#include "tests/support/SkinFiles.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace app;

namespace {

struct Listed {
    int id, width, height;
    const char* version;
    bool transparent;
};
// The six skin pieces and the icon: only the icon has transparent pixels.
std::vector<Listed> listed() {
    std::vector<Listed> out;
    for (const tables::SkinPiece& p : tables::skinPieces)
        out.push_back({p.resourceId, p.width, p.height, p.gif89 ? "GIF89a" : "GIF87a", false});
    out.push_back({tables::iconResourceId, tables::iconSize, tables::iconSize, "GIF89a", true});
    return out;
}

TEST(SkinTest, EveryResourceDecodesToItsListedSizeAndFormat) {
    for (const Listed& l : listed()) {
        SCOPED_TRACE(l.id);
        const platform::EmbeddedResource* r = platform::findResource(l.id);
        ASSERT_NE(r, nullptr);
        ASSERT_GT(r->size, 13u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->bytes), 6), l.version);
        EXPECT_EQ(r->bytes[10] & 0x87, 0x87); // a global colour table of 2^(7+1) = 256 entries
        platform::Picture picture;
        ASSERT_TRUE(platform::decodeGif(r->bytes, r->size, picture));
        EXPECT_EQ(picture.width, l.width);
        EXPECT_EQ(picture.height, l.height);
        bool anyTransparent = false;
        for (std::uint32_t p : picture.argb) anyTransparent |= (p >> 24) == 0;
        EXPECT_EQ(anyTransparent, l.transparent);
    }
    EXPECT_EQ(platform::findResource(120), nullptr);
}

TEST(SkinTest, SizesGoThroughHimetricAndBackUnchanged) {
    const platform::EmbeddedResource* r = platform::findResource(123);
    int width = 0, height = 0, himetricWidth = 0, himetricHeight = 0;
    platform::Picture* picture =
        loadSkinPicture(nullptr, r->bytes, r->size, width, height, himetricWidth, himetricHeight);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(himetricWidth, 3334); // 126 pixels at 96 per inch, in 0.01 mm
    EXPECT_EQ(himetricHeight, 10583);
    EXPECT_EQ(width, 126);
    EXPECT_EQ(height, 400);
    delete picture;
    const unsigned char garbage[] = "GIF89a but nothing after it";
    EXPECT_EQ(loadSkinPicture(nullptr, garbage, sizeof garbage, width, height, himetricWidth, himetricHeight),
              nullptr);
}

class AssembledSkinTest : public ::testing::Test {
  protected:
    // A window-sized surface filled white, with the skin pictures drawn over it as start-up adds
    // them; the pictures belong to a window of their own, without a display.
    void SetUp() override {
        pixels.assign(400 * 400, 0xffffff);
        surface = platform::Surface{pixels.data(), 400, 400, 400};
        for (const tables::SkinPiece& piece : tables::skinPieces)
            ASSERT_TRUE(skin.listSkinPicture(&window, piece.resourceId, piece.x, piece.y));
        skin.drawSkinPictures(&window, surface);
    }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * 400 + x]; }

    platform::Window window;
    SkinPictures skin;
    std::vector<std::uint32_t> pixels;
    platform::Surface surface;
};

TEST_F(AssembledSkinTest, ListRunsNewestFirstAndSkipsOtherWindowsPictures) {
    EXPECT_EQ(skin.skinCount, 6);
    std::vector<int> ys;
    for (SkinPicture* p = skin.skinHead; p != nullptr; p = p->next) ys.push_back(p->y * 1000 + p->x);
    EXPECT_EQ(ys, (std::vector<int>{298126, 244126, 282, 353126, 126, 0}));
    platform::Window other;
    std::vector<std::uint32_t> untouched(400 * 400, 0x123456);
    skin.drawSkinPictures(&other, platform::Surface{untouched.data(), 400, 400, 400});
    EXPECT_EQ(untouched, std::vector<std::uint32_t>(400 * 400, 0x123456));
}

TEST_F(AssembledSkinTest, StripsAndTheTwoUncoveredRowsKeepTheBackground) {
    for (int x = 126; x <= 281; ++x) {
        EXPECT_EQ(at(x, 297), 0xffffffu) << x;
        EXPECT_EQ(at(x, 352), 0xffffffu) << x;
        for (int y : {112, 200, 243, 254, 296, 309, 351}) EXPECT_EQ(at(x, y), 0xffffffu) << x << ", " << y;
    }
    // Everything else is covered by a picture (white is not in the skin's palette).
    int white = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) white += at(x, y) == 0xffffffu;
    // The list's place has 132 rows; the description's (254-297) and the scroller's (309-352) have
    // 44 each, one more than their strips, which leave rows 297 and 352.
    EXPECT_EQ(white, 156 * (132 + 44 + 44));
}

TEST_F(AssembledSkinTest, StripFramesHoldNoKeyColourAndTheCornersAreKey) {
    auto noKeyInRows = [&](int y0, int y1, int x0, int x1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) ASSERT_NE(at(x, y), tables::keyColour) << x << ", " << y;
    };
    noKeyInRows(109, 111, 123, 284);
    noKeyInRows(244, 253, 123, 284);
    noKeyInRows(298, 307, 123, 284);
    noKeyInRows(353, 355, 123, 284);
    noKeyInRows(109, 355, 123, 125);
    noKeyInRows(109, 355, 282, 284);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{399, 0}, std::pair{0, 399}, std::pair{399, 399}})
        EXPECT_EQ(at(x, y), tables::keyColour);
    // The four button stars are solid under their hot rectangles' centres.
    for (auto [x, y] : {std::pair{72, 112}, std::pair{89, 170}, std::pair{52, 224}, std::pair{91, 277}})
        EXPECT_NE(at(x, y), tables::keyColour) << x << ", " << y;
}

// A disk's skin folder, the built-in skin tinted: its pictures are the folder's, its shape the
// built-in one's; a picture gone from it is said and the built-in one stands in.
TEST(DiskSkinTest, PicturesComeFromTheFolderAndAMissingOneFromTheProgram) {
    testsupport::TempDir work;
    const std::filesystem::path folder = work.path("skin");
    ASSERT_TRUE(testsupport::writeTintedSkin(folder, testsupport::greenTint));
    auto runs = [](const std::vector<OpaqueRun>& all) {
        std::vector<std::tuple<int, int, int>> out;
        for (const OpaqueRun& r : all) out.emplace_back(r.y, r.left, r.right);
        return out;
    };
    EXPECT_EQ(runs(opaqueWindow(folder)), runs(opaqueWindow()));

    const tables::SkinPiece& gone = tables::skinPieces[1];
    const platform::EmbeddedResource* builtIn = platform::findResource(gone.resourceId);
    const std::string builtInBytes(reinterpret_cast<const char*>(builtIn->bytes), builtIn->size);
    const std::filesystem::path file = folder / disk::skinPictureName(gone);
    EXPECT_EQ(skinPictureBytes(folder, gone), testsupport::readBytes(file.string()));
    EXPECT_NE(skinPictureBytes(folder, gone), builtInBytes);
    std::filesystem::remove(file);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(skinPictureBytes(folder, gone), builtInBytes);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot read the skin picture " + file.string()), std::string::npos) << said;
    EXPECT_EQ(skinPictureBytes({}, gone), builtInBytes);
}

} // namespace
