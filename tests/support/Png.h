// 0xRRGGBB pixels, row by row, saved as and loaded from 8-bit RGB PNG files (screenshots and
// reference images).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

bool savePng(const std::string& path, const std::vector<std::uint32_t>& rgb, int width, int height);
// False when the file is missing or not a PNG; any PNG is converted to 8-bit RGB.
bool loadPng(const std::string& path, std::vector<std::uint32_t>& rgb, int& width, int& height);

} // namespace testsupport
