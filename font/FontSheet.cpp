/*
 * Converts between a font sheet and the font image: fontFromSheet reads a picture into a font, and
 * startingSheet writes the built-in font out as a sheet. The sheet begins at U+0020 and the image
 * one cell row earlier, so both directions move glyphs by a row.
 */
#include "font/FontSheet.h"

#include "tables/FontTable.h"

namespace render {
namespace {

using namespace tables;

std::size_t pixelAt(int x, int y) {
    return static_cast<std::size_t>(y) * fontImageWidth + static_cast<std::size_t>(x);
}

// Weighted brightness, rounded to nearest: pure red gives (76245 + 500) / 1000 = 76. Alpha counts
// just when it is 0; a half-transparent pixel is as bright as an opaque one.
std::uint8_t brightness(std::uint32_t argb) {
    if ((argb >> 24) == 0) return 0;
    const std::uint32_t r = argb >> 16 & 0xff, g = argb >> 8 & 0xff, b = argb & 0xff;
    return static_cast<std::uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000);
}

// The built-in font's cell that the sheet's cell `code` shows, or blankFontCell.
char32_t builtInSource(char32_t code) {
    // These codes are cells of marks, not characters, so glyphCell would answer blank for them; a
    // mark's cell is the same in both fonts.
    if (code >= 0x80 && code < 0xA0) {
        for (const CellPlace& place : markCells)
            if (place.cell == code) return code;
        return blankFontCell;
    }
    return glyphCell(code, FontKind::builtIn).cell;
}

} // namespace

// `argb` must hold width * height pixels. On failure `font` is left untouched.
bool fontFromSheet(const std::uint32_t* argb, int width, int height, Font& font, std::string& problem) {
    if (width != fontImageWidth || height % fontCellSize != 0 || height < fontCellSize ||
        height > sheetMaxRows * fontCellSize) {
        problem = "is " + std::to_string(width) + " x " + std::to_string(height) + "; a font sheet is " +
                  std::to_string(fontImageWidth) + " pixels wide (16 cells of " +
                  std::to_string(fontCellSize) + ") and 8 to " + std::to_string(sheetMaxRows * fontCellSize) +
                  " tall, a whole number of cells";
        return false;
    }
    font.kind = FontKind::sheet;
    // Clearing the whole image leaves the cells below a short sheet unlit.
    font.pixels.assign(pixelAt(0, fontImageHeight), 0);
    // The sheet's row 0 (U+0020) is the image's cell row 1.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            font.pixels[pixelAt(x, y + fontCellSize)] =
                brightness(argb[static_cast<std::size_t>(y) * width + x]);
    return true;
}

std::vector<std::uint8_t> startingSheet(int& height) {
    const int rows = static_cast<int>(startingSheetLastCode - sheetFirstCode) / fontCellColumns + 1;
    height = rows * fontCellSize;
    std::vector<std::uint8_t> sheet(pixelAt(0, height), 0);
    const Font& font = builtInFont();
    for (char32_t code = sheetFirstCode; code <= startingSheetLastCode; ++code) {
        const char32_t source = builtInSource(code);
        if (source == blankFontCell || source == ' ') continue;
        // Between a raised cell and one that is not, the glyph moves by the raise.
        const int shift = (raisedCell(source) ? raisedRows : 0) - (raisedCell(code) ? raisedRows : 0);
        const int fromX = static_cast<int>(source % fontCellColumns) * fontCellSize,
                  fromY = (static_cast<int>(source / fontCellColumns) - 1) * fontCellSize;
        const int toX = static_cast<int>(code % fontCellColumns) * fontCellSize,
                  toY = static_cast<int>((code - sheetFirstCode) / fontCellColumns) * fontCellSize;
        for (int y = 0; y < fontCellSize; ++y) {
            const int from = y + shift;
            // Rows shifted in from outside the cell stay unlit instead of picking up the
            // neighbouring cell.
            if (from < 0 || from >= fontCellSize) continue;
            for (int x = 0; x < fontCellSize; ++x)
                sheet[pixelAt(toX + x, toY + y)] = font.pixels[pixelAt(fromX + x, fromY + from)];
        }
    }
    return sheet;
}

} // namespace render
