// skingen: draws the musicdisk's skin and icon and writes them as GIF files.
//
//   skingen OUTPUT_FOLDER
//
// Writes the six skin pieces (116.gif ... 123.gif, cut from one composed 400 x 400 skin, all
// sharing one 256-colour palette whose entry 0 is the key colour) and the 64 x 64 icon 124.gif,
// a miniature of the skinned window whose key-coloured parts are transparent. The output is
// committed in resources/; run this again only to change the skin.
#include "tools/skingen/Gif.h"
#include "tools/skingen/Skin.h"

#include <cstdio>
#include <string>

namespace {

// The skin shrunk to 64 x 64 by averaging; a pixel whose area is mostly key colour stays key.
skingen::Image miniature(const skingen::Image& skin) {
    const int size = tables::iconSize;
    skingen::Image icon(size, size, skingen::keyColour);
    const float scale = static_cast<float>(tables::windowWidth) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            skingen::Rgb sum{0, 0, 0};
            int count = 0, keys = 0;
            for (int sy = static_cast<int>(y * scale); sy < static_cast<int>((y + 1) * scale); ++sy)
                for (int sx = static_cast<int>(x * scale); sx < static_cast<int>((x + 1) * scale); ++sx) {
                    const skingen::Rgb& c = skin.at(sx, sy);
                    if (c.r == skingen::keyColour.r && c.g == skingen::keyColour.g &&
                        c.b == skingen::keyColour.b)
                        ++keys;
                    else
                        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b}, ++count;
                }
            if (count > keys) icon.at(x, y) = {sum.r / count, sum.g / count, sum.b / count};
        }
    return icon;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: skingen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    skingen::Image skin = skingen::composeSkin();
    skingen::Palette palette = skingen::choosePalette(skin, skingen::keyColour);
    for (const tables::SkinPiece& p : tables::skinPieces) {
        auto indices = skingen::indexPixels(skin, palette, p.x, p.y, p.width, p.height, skingen::keyColour);
        std::string path = folder + "/" + std::to_string(p.resourceId) + ".gif";
        if (!skingen::writeGif(path, indices, p.width, p.height, palette, p.gif89)) {
            std::fprintf(stderr, "skingen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    skingen::Image icon = miniature(skin);
    skingen::Palette iconPalette = skingen::choosePalette(icon, skingen::keyColour);
    const int size = tables::iconSize;
    auto iconIndices = skingen::indexPixels(icon, iconPalette, 0, 0, size, size, skingen::keyColour);
    std::string iconPath = folder + "/" + std::to_string(tables::iconResourceId) + ".gif";
    if (!skingen::writeGif(iconPath, iconIndices, size, size, iconPalette, true, 0)) {
        std::fprintf(stderr, "skingen: cannot write the icon\n");
        return 1;
    }
    return 0;
}
