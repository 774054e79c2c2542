// GIF pictures decoded from memory with giflib: the first frame as 0xAARRGGBB pixels, row by
// row, fully opaque except where the frame's transparent colour lies. A picture that does not
// decode gives nothing; nor does one wider or taller than `maxPictureSide`, which is said on
// stderr: the logical screen size of a GIF is two 16-bit fields, and 65535 x 65535 would ask
// for 17 GB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The skin's largest picture is 400 x 400; 4096 leaves room for any skin at 10 times the detail.
inline constexpr int maxPictureSide = 4096;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

bool decodeGif(const unsigned char* bytes, std::size_t size, Picture& picture);

} // namespace platform
