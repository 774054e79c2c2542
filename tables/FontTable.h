// The font image and how characters find their cells in it: its size, the cell grid, which cells
// give their glyph room for accents, and where the few characters whose own cell is taken or
// missing are drawn from. Also the layout of a disk's own font sheet.
//
// One source for the font, the text layout, the manifest's checks, their tests and the tools.
// Header only, no dependencies.
#pragma once

namespace tables {

// The font image: 16 x 32 cells of 8 x 8 pixels, one byte a pixel. The cell of code n lies at
// column n mod 16 and row n / 16 - 1, so row 0 holds codes 16 to 31 (never drawn: always empty).
// The first 64 rows are the classic font image of codes 33 to 95; the rows below hold the cells
// of the accented letters and marks, up to code 16 x 33 - 1.
inline constexpr int fontCellSize = 8;
inline constexpr int fontCellColumns = 16;
inline constexpr int fontCellRows = 32;
inline constexpr int fontImageWidth = fontCellColumns * fontCellSize;
inline constexpr int fontImageHeight = fontCellRows * fontCellSize;
inline constexpr int classicFontImageHeight = 64;
inline constexpr char32_t lastFontCell = fontCellColumns * (fontCellRows + 1) - 1;
// A cell that never holds a glyph: what a character the font lacks is laid out with.
inline constexpr char32_t blankFontCell = 16;

// Cells from this code on hold their glyph two rows lower (rows 2 to 6 of the cell), leaving
// rows 0 and 1 for an accent and row 7 for a cedilla or an ogonek; the layout raises them by a
// quarter of the text's size, so their letters stand on the same line as the others.
inline constexpr char32_t raisedCellsFrom = 0x80;
inline constexpr int raisedRows = 2;

// Typographic marks have no cell of their own (their code points lie far beyond the image): they
// are drawn from the cells of the control codes at the places Windows-1252 gives them.
struct CellPlace {
    char32_t character, cell;
};
inline constexpr CellPlace markCells[] = {
    {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2013, 0x96}, {0x2014, 0x97},
};
// The built-in font's characters of ASCII whose cells the classic image leaves empty or lays out
// as other characters (lower case as capitals, so `{` would be `[`): drawn from spare cells.
inline constexpr CellPlace builtInMovedCells[] = {
    {'`', 0x98}, {'_', 0x99}, {'{', 0x9A}, {'|', 0x9B}, {'}', 0x9C}, {'~', 0x9D},
};

// A disk's font sheet: a GIF of 16 columns of 8 x 8 cells, one a code point from U+0020 on in
// rows of 16, as many rows as it has (up to the font image's last cell).
inline constexpr char32_t sheetFirstCode = 0x20;
inline constexpr int sheetMaxRows = fontCellRows - 1;
// The starting sheet made from the built-in font reaches to the end of Latin Extended-A; it is
// installed by this name beside the built-in skin's pictures.
inline constexpr char32_t startingSheetLastCode = 0x17F;
inline constexpr const char* startingSheetName = "font.gif";

} // namespace tables
