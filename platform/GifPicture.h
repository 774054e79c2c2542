// GIF pictures decoded from memory with giflib: the first frame as 0xAARRGGBB pixels, row by
// row, fully opaque except where the frame's transparent colour lies. A picture that does not
// decode gives nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

bool decodeGif(const unsigned char* bytes, std::size_t size, Picture& picture);

} // namespace platform
