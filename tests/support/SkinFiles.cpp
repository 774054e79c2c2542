/*
 * Rebuilds the built-in skin's pictures with changed colours. A picture goes from embedded GIF to
 * ARGB pixels, through the tint function one pixel at a time, then to a palette and indices that
 * are written as a new GIF. The tints work on 0xRRGGBB values and keep no state, so they can be
 * passed as plain function pointers.
 */
#include "tests/support/SkinFiles.h"

#include "disk/SkinCheck.h"
#include "platform/GifPicture.h"
#include "platform/Resources.h"
#include "tables/WindowTable.h"
#include "tools/skingen/Gif.h"
#include "tools/skingen/Image.h"

#include <algorithm>
#include <cmath>

namespace testsupport {
namespace {

skingen::Rgb rgbOf(std::uint32_t pixel) {
    return {static_cast<float>(pixel >> 16 & 0xff), static_cast<float>(pixel >> 8 & 0xff),
            static_cast<float>(pixel & 0xff)};
}

bool writeTinted(const std::filesystem::path& folder, const tables::SkinPiece& piece, Tint tint,
                 bool keyToo) {
    const platform::EmbeddedResource* resource = platform::findResource(piece.resourceId);
    platform::Picture picture;
    if (resource == nullptr || !platform::decodeGif(resource->bytes, resource->size, picture)) return false;
    const skingen::Rgb key = rgbOf(tables::keyColour);
    skingen::Image image(picture.width, picture.height, key);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // The alpha byte is dropped so that the comparison with the key colour sees RGB alone.
            const std::uint32_t rgb =
                picture.argb[static_cast<std::size_t>(y) * picture.width + x] & 0xffffff;
            image.at(x, y) = rgbOf(rgb == tables::keyColour && !keyToo ? rgb : tint(rgb));
        }
    const skingen::Palette palette = skingen::choosePalette(image, key);
    const auto indices = skingen::indexPixels(image, palette, 0, 0, picture.width, picture.height, key);
    return skingen::writeGif((folder / disk::skinPictureName(piece)).string(), indices, picture.width,
                             picture.height, palette, piece.gif89);
}

} // namespace

// Stops at the first picture that fails, leaving those already written in the folder. A folder
// that cannot be made throws instead of returning false.
bool writeTintedSkin(const std::filesystem::path& folder, Tint tint, bool keyToo) {
    std::filesystem::create_directories(folder);
    for (const tables::SkinPiece& piece : tables::skinPieces)
        if (!writeTinted(folder, piece, tint, keyToo)) return false;
    return true;
}

// For example 200,100,40 becomes 50,200,10. Red and blue end at 63 at most.
std::uint32_t greenTint(std::uint32_t rgb) {
    const std::uint32_t r = rgb >> 16 & 0xff, g = rgb >> 8 & 0xff, b = rgb & 0xff;
    return (r / 4) << 16 | std::max({r, g, b}) << 8 | b / 4;
}

std::uint32_t rimTint(std::uint32_t rgb) {
    // Only the high four bits of each channel are compared. The key colour matches too, so it
    // stays itself only when the caller does not pass it in.
    return (rgb & 0xf0f0f0) == (tables::keyColour & 0xf0f0f0) ? 0xfffefc : rgb;
}

std::uint32_t hueTurn(std::uint32_t rgb) {
    const double r = (rgb >> 16 & 0xff) / 255.0, g = (rgb >> 8 & 0xff) / 255.0, b = (rgb & 0xff) / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b}), lightness = (high + low) / 2;
    const double chroma = high - low;
    // Greys, black and white have no hue, and going on would divide by zero.
    if (chroma == 0) return rgb;
    double hue = high == r   ? std::fmod((g - b) / chroma, 6.0)
                 : high == g ? (b - r) / chroma + 2
                             : (r - g) / chroma + 4;
    // Hue is counted in sixths of the circle, so 108 degrees are 1.8. fmod keeps a negative sign,
    // hence the added 6. For 255,252,255 the hue is -1 and becomes 0.8; green is then 252 + 0.8 *
    // 3 = 254.4, rounded to 254.
    hue = std::fmod(hue + 108.0 / 60 + 6, 6.0);
    const double x = chroma * (1 - std::fabs(std::fmod(hue, 2.0) - 1)), m = lightness - chroma / 2;
    const int sector = static_cast<int>(hue);
    const double parts[6][3] = {{chroma, x, 0}, {x, chroma, 0}, {0, chroma, x},
                                {0, x, chroma}, {x, 0, chroma}, {chroma, 0, x}};
    auto channel = [&](int i) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(parts[sector][i] + m, 0.0, 1.0) * 255));
    };
    return channel(0) << 16 | channel(1) << 8 | channel(2);
}

} // namespace testsupport
