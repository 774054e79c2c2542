// The built-in bitmap font: 63 glyphs of 5 x 5 pixels, `!` (33) to `_` (95), stored as one run of
// bits (least significant bit of each byte first, 25 bits a glyph, rows top to bottom).
//
// paintGlyphs writes them into the 128 x 64 one-byte-per-pixel font image: a grid of 16 x 8 cells
// of 8 x 8 pixels, the glyph of code n in the cell of column n mod 16 and row n / 16 - 1, at
// columns 1 to 5 and rows 0 to 4 of its cell. Lit pixels are 255, unlit 0.
// The table holds 196 bytes, seven bits short of 63 whole glyphs: the missing tail of the last
// glyph (the `_` cell, reached only by code 127) reads as unlit.
#pragma once

#include <cstdint>

namespace render {

class BitmapFont {
  public:
    void paintGlyphs(std::uint8_t* pixels) const;
};

extern const std::uint8_t glyphBits[196];
extern const BitmapFont bitmapFont;

} // namespace render
