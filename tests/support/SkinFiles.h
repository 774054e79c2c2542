// Disks' skins for tests, made from the built-in one: each of its pictures decoded as the program
// decodes it, every colour but the key passed through a tint, and written back under its name
// in a skin folder, a GIF of the same size, through the skin generator's own palette and writer.
#pragma once

#include <cstdint>
#include <filesystem>

namespace testsupport {

using Tint = std::uint32_t (*)(std::uint32_t rgb);

// The built-in skin, tinted, in `folder` (made if need be); false when a picture cannot be written.
bool writeTintedSkin(const std::filesystem::path& folder, Tint tint);

// A green skin: green takes the brightest channel, red and blue a quarter of their own; no
// colour becomes the key.
std::uint32_t greenTint(std::uint32_t rgb);

} // namespace testsupport
