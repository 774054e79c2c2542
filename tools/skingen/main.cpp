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

struct Piece {
    int id, x, y, width, height;
    bool gif89;
};

// Where each piece lies in the window; 116 and 117, the separators, are GIF87a.
constexpr Piece pieces[] = {{123, 0, 0, 126, 400, true},     {118, 126, 0, 156, 112, true},
                            {121, 126, 353, 156, 47, true},  {119, 282, 0, 118, 400, true},
                            {116, 126, 244, 156, 10, false}, {117, 126, 298, 156, 11, false}};

// The skin shrunk to 64 x 64 by averaging; a pixel whose area is mostly key colour stays key.
skingen::Image miniature(const skingen::Image& skin) {
    skingen::Image icon(64, 64, skingen::keyColour);
    const float scale = 400.0f / 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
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
    for (const Piece& p : pieces) {
        auto indices = skingen::indexPixels(skin, palette, p.x, p.y, p.width, p.height, skingen::keyColour);
        std::string path = folder + "/" + std::to_string(p.id) + ".gif";
        if (!skingen::writeGif(path, indices, p.width, p.height, palette, p.gif89)) {
            std::fprintf(stderr, "skingen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    skingen::Image icon = miniature(skin);
    skingen::Palette iconPalette = skingen::choosePalette(icon, skingen::keyColour);
    auto iconIndices = skingen::indexPixels(icon, iconPalette, 0, 0, 64, 64, skingen::keyColour);
    if (!skingen::writeGif(folder + "/124.gif", iconIndices, 64, 64, iconPalette, true, 0)) {
        std::fprintf(stderr, "skingen: cannot write the icon\n");
        return 1;
    }
    return 0;
}
