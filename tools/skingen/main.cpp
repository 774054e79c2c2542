// skingen: draws the musicdisk's skin and icon and writes them as GIF files.
//
//   skingen OUTPUT_FOLDER
//   skingen --icons OUTPUT_FOLDER
//
// Writes the six skin pieces (116.gif ... 123.gif, cut from one composed 400 x 400 skin, all
// sharing one 256-colour palette whose entry 0 is the key colour) and the 64 x 64 icon 124.gif,
// a miniature of the skinned window whose key-coloured parts are transparent. The output is
// committed in resources/; run this again only to change the skin. With --icons it writes the
// desktop's icons instead (hicolor/NxN/apps/*.png), as the build does for installing.
#include "tools/skingen/Gif.h"
#include "tools/skingen/Icons.h"
#include "tools/skingen/Skin.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const bool icons = argc == 3 && std::string(argv[1]) == "--icons";
    if (argc != 2 && !icons) {
        std::fprintf(stderr, "usage: skingen OUTPUT_FOLDER | skingen --icons OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[argc - 1];
    skingen::Image skin = skingen::composeSkin();
    if (icons) return skingen::writeIcons(skin, folder) ? 0 : 1;
    skingen::Palette palette = skingen::choosePalette(skin, skingen::keyColour);
    for (const tables::SkinPiece& p : tables::skinPieces) {
        auto indices = skingen::indexPixels(skin, palette, p.x, p.y, p.width, p.height, skingen::keyColour);
        std::string path = folder + "/" + std::to_string(p.resourceId) + ".gif";
        if (!skingen::writeGif(path, indices, p.width, p.height, palette, p.gif89)) {
            std::fprintf(stderr, "skingen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    skingen::Image icon = skingen::miniature(skin, tables::iconSize);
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
