/*
 * Decodes GIF pictures, keeps them in a linked list and paints them into a surface of window
 * pixels. Wearing a skin empties the list, fetches and lists each piece, then draws the list and
 * has the window shown and reshaped. Each record owns its decoded picture, and the head and the
 * count of the list change together. The opaque runs come from the same fetching and drawing, done
 * in a plain buffer with neither list nor window.
 */
#include "app/SkinPictures.h"

#include "disk/SkinCheck.h"
#include "disk/SmallFile.h"
#include "platform/Report.h"
#include "platform/Resources.h"
#include "tables/WindowTable.h"

#include <algorithm>
#include <cstdint>

namespace app {

namespace {

constexpr int pixelsPerInch = 96;
constexpr int himetricPerInch = 2540;

// a x b / c rounded to the nearest integer, as the system's MulDiv does for positive values.
int mulDiv(int a, int b, int c) {
    // The product is taken in 64 bits so that it cannot overflow, and adding half of c makes the
    // division round: 100 x 2540 / 96 becomes 254048 / 96, so 2646.
    return static_cast<int>((static_cast<std::int64_t>(a) * b + c / 2) / c);
}

} // namespace

// The window is not used and may be null. The caller owns the picture returned; on failure the
// result is null and the sizes are not set.
platform::Picture* loadSkinPicture(platform::Window*, const unsigned char* bytes, std::size_t size,
                                   int& width, int& height, int& himetricWidth, int& himetricHeight) {
    auto* picture = new platform::Picture;
    if (!platform::decodeGif(bytes, size, *picture)) {
        delete picture;
        return nullptr;
    }
    himetricWidth = mulDiv(picture->width, himetricPerInch, pixelsPerInch);
    himetricHeight = mulDiv(picture->height, himetricPerInch, pixelsPerInch);
    // The way back undoes the rounding: 100 pixels are 2646 units, and 96 x 2646 / 2540 rounds to
    // 100 again.
    width = mulDiv(pixelsPerInch, himetricWidth, himetricPerInch);
    height = mulDiv(pixelsPerInch, himetricHeight, himetricPerInch);
    return picture;
}

bool SkinPictures::listSkinPicture(platform::Window* window, int resourceId, int x, int y) {
    const platform::EmbeddedResource* resource = platform::findResource(resourceId);
    return resource != nullptr && listSkinPicture(window, resource->bytes, resource->size, x, y);
}

bool SkinPictures::listSkinPicture(platform::Window* window, const unsigned char* bytes, std::size_t size,
                                   int x, int y) {
    auto* record = new SkinPicture{};
    record->picture = loadSkinPicture(window, bytes, size, record->width, record->height,
                                      record->himetricWidth, record->himetricHeight);
    if (record->picture == nullptr) {
        delete record;
        return false;
    }
    record->x = x;
    record->y = y;
    record->owner = window;
    // The record goes in front only after its picture has decoded, so the list holds no record
    // without one. Its own `prev` stays null from the `{}` above.
    record->next = skinHead;
    if (skinHead != nullptr) skinHead->prev = record;
    skinHead = record;
    ++skinCount;
    return true;
}

SkinPictures::~SkinPictures() {
    clear();
}

void SkinPictures::clear() {
    while (skinHead != nullptr) {
        SkinPicture* next = skinHead->next;
        delete skinHead->picture;
        delete skinHead;
        skinHead = next;
    }
    skinCount = 0;
}

void SkinPictures::wearSkin(platform::Window* window, const std::filesystem::path& folder) {
    clear();
    for (const tables::SkinPiece& piece : tables::skinPieces) {
        // The bytes live for one pass of the loop, so the listed picture must hold its own pixels.
        // A piece that does not decode is passed over and the others still show.
        const std::string bytes = skinPictureBytes(folder, piece);
        listSkinPicture(window, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), piece.x,
                        piece.y);
    }
    drawSkinPictures(window, window->surface());
    window->updateAll();
    window->refreshShape(); // a layered window takes its shape from what the skin painted
}

std::string skinPictureBytes(const std::filesystem::path& folder, const tables::SkinPiece& piece) {
    if (!folder.empty()) {
        const std::filesystem::path path = folder / disk::skinPictureName(piece);
        std::string bytes, reason;
        // Only a failed read brings in the built-in picture; bytes that were read are returned
        // without being decoded here.
        if (disk::readSmallFile(path, disk::maxSkinPictureBytes, bytes, reason)) return bytes;
        platform::report("APP", "cannot read the skin picture %s (%s); the built-in one shows instead",
                         path.string().c_str(), reason.c_str());
    }
    const platform::EmbeddedResource* resource = platform::findResource(piece.resourceId);
    if (resource == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(resource->bytes), resource->size);
}

void SkinPictures::drawSkinPictures(platform::Window* window, const platform::Surface& surface) const {
    SkinPicture* record = skinHead;
    // Newest first means that where two pictures overlap, the one listed earlier ends on top.
    for (int i = 0; i < skinCount && record != nullptr; ++i, record = record->next)
        if (record->owner == window) drawSkinPicture(*record, surface);
}

void drawSkinPicture(const SkinPicture& record, const platform::Surface& surface) {
    const platform::Picture& p = *record.picture;
    for (int row = 0; row < record.height && row < p.height; ++row) {
        int y = record.y + row;
        if (y < 0 || y >= surface.height) continue;
        for (int column = 0; column < record.width && column < p.width; ++column) {
            int x = record.x + column;
            if (x < 0 || x >= surface.width) continue;
            // The pitch counts pixels, not bytes. The alpha byte is cleared, so the key colour can
            // be found by a plain comparison; no pixel is skipped or blended for its alpha.
            surface.pixels[static_cast<std::ptrdiff_t>(y) * surface.pitch + x] =
                p.argb[static_cast<std::size_t>(row) * p.width + column] & 0xffffff;
        }
    }
}

std::vector<OpaqueRun> opaqueWindow(const std::filesystem::path& skinFolder) {
    using tables::windowHeight, tables::windowWidth;
    // Everything starts as the key colour, so what neither a strip nor a picture paints counts as
    // a hole.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(windowWidth) * windowHeight,
                                      tables::keyColour);
    const platform::Surface surface{pixels.data(), windowWidth, windowHeight, windowWidth};
    for (const tables::Strip& s : tables::strips)
        for (int y = s.windowY; y < s.windowY + s.height; ++y)
            std::fill_n(pixels.begin() + y * windowWidth + s.windowX, s.width, 0u);
    for (const tables::SkinPiece& piece : tables::skinPieces) {
        SkinPicture record{};
        const std::string bytes = skinPictureBytes(skinFolder, piece);
        record.picture =
            loadSkinPicture(nullptr, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                            record.width, record.height, record.himetricWidth, record.himetricHeight);
        if (record.picture == nullptr) continue;
        record.x = piece.x, record.y = piece.y;
        drawSkinPicture(record, surface);
        // This record is a local one outside any list, so its picture must be freed here.
        delete record.picture;
    }
    std::vector<OpaqueRun> runs;
    for (int y = 0; y < windowHeight; ++y)
        for (int x = 0; x < windowWidth;) {
            const auto row = pixels.begin() + y * windowWidth;
            if (row[x] == tables::keyColour) {
                ++x;
                continue;
            }
            // Here x is on a coloured pixel and moves on to the next key pixel or the row's end:
            // colour in columns 3 to 7 gives left 3 and right 8, five pixels wide.
            const int left = x;
            while (x < windowWidth && row[x] != tables::keyColour) ++x;
            runs.push_back(OpaqueRun{y, left, x});
        }
    return runs;
}

} // namespace app
