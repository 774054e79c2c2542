// Fuzz target for the GIF decoder: the input is a picture file, decoded as a skin piece is.
#include "platform/GifPicture.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Picture picture;
    platform::decodeGif(data, size, picture);
    return 0;
}
