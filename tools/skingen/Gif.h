// Palette reduction and GIF writing for the skin generator, through giflib.
#pragma once

#include "tools/skingen/Image.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace skingen {

struct Palette {
    std::array<Rgb, 256> colours{};
};

// 256 colours for `image`: entry 0 is `key` exactly, and only pixels of exactly that colour map
// to it; the other 255 come from a median cut of the rest.
Palette choosePalette(const Image& image, Rgb key);
// The palette index of every pixel of the rectangle, row by row.
std::vector<std::uint8_t> indexPixels(const Image& image, const Palette& palette, int x, int y, int width,
                                      int height, Rgb key);
// Writes one frame covering the whole image, not interlaced, with a 256-entry global colour
// table; GIF89a when `gif89` (with `transparentIndex` >= 0 as its transparent entry), else GIF87a.
bool writeGif(const std::string& path, const std::vector<std::uint8_t>& indices, int width, int height,
              const Palette& palette, bool gif89, int transparentIndex = -1);
// A grey picture, one byte a pixel (its grey level, 0 black), as a GIF89a of 256 greys.
bool writeGreyGif(const std::string& path, const std::vector<std::uint8_t>& grey, int width, int height);

} // namespace skingen
