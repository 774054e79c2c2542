// Saves 0xRRGGBB pixels, row by row, as an 8-bit RGB PNG file (for screenshots), and reads one back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

bool savePng(const std::string& path, const std::vector<std::uint32_t>& rgb, int width, int height);
// The picture's pixels as 0xRRGGBB, row by row; empty when it cannot be read.
std::vector<std::uint32_t> loadPng(const std::string& path, int& width, int& height);

} // namespace testsupport
