// Saves 0xRRGGBB pixels, row by row, as an 8-bit RGB PNG file (for screenshots).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

bool savePng(const std::string& path, const std::vector<std::uint32_t>& rgb, int width, int height);

} // namespace testsupport
