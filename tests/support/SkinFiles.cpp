#include "tests/support/SkinFiles.h"

#include "disk/SkinCheck.h"
#include "platform/GifPicture.h"
#include "platform/Resources.h"
#include "tables/WindowTable.h"
#include "tools/skingen/Gif.h"
#include "tools/skingen/Image.h"

#include <algorithm>

namespace testsupport {
namespace {

skingen::Rgb rgbOf(std::uint32_t pixel) {
    return {static_cast<float>(pixel >> 16 & 0xff), static_cast<float>(pixel >> 8 & 0xff),
            static_cast<float>(pixel & 0xff)};
}

bool writeTinted(const std::filesystem::path& folder, const tables::SkinPiece& piece, Tint tint) {
    const platform::EmbeddedResource* resource = platform::findResource(piece.resourceId);
    platform::Picture picture;
    if (resource == nullptr || !platform::decodeGif(resource->bytes, resource->size, picture)) return false;
    const skingen::Rgb key = rgbOf(tables::keyColour);
    skingen::Image image(picture.width, picture.height, key);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t rgb =
                picture.argb[static_cast<std::size_t>(y) * picture.width + x] & 0xffffff;
            image.at(x, y) = rgbOf(rgb == tables::keyColour ? rgb : tint(rgb));
        }
    const skingen::Palette palette = skingen::choosePalette(image, key);
    const auto indices = skingen::indexPixels(image, palette, 0, 0, picture.width, picture.height, key);
    return skingen::writeGif((folder / disk::skinPictureName(piece)).string(), indices, picture.width,
                             picture.height, palette, piece.gif89);
}

} // namespace

bool writeTintedSkin(const std::filesystem::path& folder, Tint tint) {
    std::filesystem::create_directories(folder);
    for (const tables::SkinPiece& piece : tables::skinPieces)
        if (!writeTinted(folder, piece, tint)) return false;
    return true;
}

std::uint32_t greenTint(std::uint32_t rgb) {
    const std::uint32_t r = rgb >> 16 & 0xff, g = rgb >> 8 & 0xff, b = rgb & 0xff;
    return (r / 4) << 16 | std::max({r, g, b}) << 8 | b / 4;
}

} // namespace testsupport
