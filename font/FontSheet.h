// A disk's own font: a font sheet, a picture of 16 columns of 8 x 8 cells, one cell a code point
// from U+0020 on in rows of 16 (row 0 holds U+0020 to U+002F, row 2 the capitals from `@`).
// A pixel's brightness is how lit it is: white lit, black unlit; a transparent pixel is unlit.
// Cells below U+0080 hold their glyph as the built-in font does, from the cell's top row; cells
// from U+0080 on hold it two rows lower, with its accent above (tables/FontTable.h). The control
// codes U+0080 to U+009F have no characters: their cells 0x91 to 0x94, 0x96 and 0x97 hold
// ‘ ’ “ ” – and —, as tables::markCells gives.
// Thread rule: any thread; no state.
#pragma once

#include "font/Font.h"

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// The font of the sheet (`argb` as 0xAARRGGBB, row by row); false with the reason when the
// picture is not a font sheet: 128 pixels wide and a whole number of cell rows tall, from one
// row up to tables::sheetMaxRows.
bool fontFromSheet(const std::uint32_t* argb, int width, int height, Font& font, std::string& problem);

// A sheet of the built-in font up to tables::startingSheetLastCode, to repaint: one byte a pixel
// (255 lit, 0 unlit), 128 pixels wide and `height` tall.
std::vector<std::uint8_t> startingSheet(int& height);

} // namespace render
