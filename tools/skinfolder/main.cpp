// skinfolder: writes the built-in skin as a disk's skin folder, the start of a disk's own look.
//
//   skinfolder OUTPUT_FOLDER
//
// Writes the six skin pictures under the names a disk's skin folder gives them ("118.gif"), as
// the musicdisk carries them, and the built-in font as a font sheet, font.gif: 16 columns of
// 8 x 8 cells, one a code point from U+0020 to the end of Latin Extended-A in rows of 16, white
// glyphs on black (font/FontSheet.h says how a disk reads it). The build writes the folder for
// installing.
#include "disk/SkinCheck.h"
#include "font/FontSheet.h"
#include "platform/Resources.h"
#include "tables/FontTable.h"
#include "tables/WindowTable.h"
#include "tools/skingen/Gif.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: skinfolder OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const tables::SkinPiece& piece : tables::skinPieces) {
        const platform::EmbeddedResource* picture = platform::findResource(piece.resourceId);
        const std::filesystem::path path = folder / disk::skinPictureName(piece);
        std::ofstream out(path, std::ios::binary);
        if (picture == nullptr || !out.write(reinterpret_cast<const char*>(picture->bytes),
                                             static_cast<std::streamsize>(picture->size))) {
            std::fprintf(stderr, "skinfolder: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    int height = 0;
    const std::vector<std::uint8_t> sheet = render::startingSheet(height);
    const std::string sheetPath = (folder / tables::startingSheetName).string();
    if (!skingen::writeGreyGif(sheetPath, sheet, tables::fontImageWidth, height)) {
        std::fprintf(stderr, "skinfolder: cannot write %s\n", sheetPath.c_str());
        return 1;
    }
    return 0;
}
