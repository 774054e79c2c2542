// Disks' skins for tests, made from the built-in one: each of its pictures decoded as the program
// decodes it, every colour but the key (or, with `keyToo`, every colour) passed through a tint,
// and written back under its name in a skin folder, a GIF of the same size, through the skin
// generator's own palette and writer.
#pragma once

#include <cstdint>
#include <filesystem>

namespace testsupport {

using Tint = std::uint32_t (*)(std::uint32_t rgb);

// The built-in skin, tinted, in `folder` (made if need be); false when a picture cannot be written.
bool writeTintedSkin(const std::filesystem::path& folder, Tint tint, bool keyToo = false);

// A green skin: green takes the brightest channel, red and blue a quarter of their own; no
// colour becomes the key.
std::uint32_t greenTint(std::uint32_t rgb);

// The hue turned by 108 degrees, lightness and saturation kept, as ImageMagick's
// `-modulate 100,100,160` turns it: the key colour 255,252,255 becomes 255,254,252.
std::uint32_t hueTurn(std::uint32_t rgb);

// Colours near the key colour (the built-in skin's near-white highlights among them) moved onto
// 255,254,252; with the key colour itself kept, a rim a careless tint would leave.
std::uint32_t rimTint(std::uint32_t rgb);

} // namespace testsupport
