// Fuzz target for the text layout: the input is any text (NUL ends it early, as in a C string),
// laid out at each size the scene draws text at, with a wave.
// Limits: sizes and waves are the scene's own kind of numbers (finite, a few dozen pixels);
// the layout is not meant for NaN or huge sizes, which no caller passes.
#include "font/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<render::TextVertex> quads;
    for (float glyphSize : {8.0f, 16.0f, 32.0f}) {
        render::layoutText(quads, 0, 20, glyphSize, text.c_str(), render::Wave{});
        render::layoutText(quads, -40, 300, glyphSize, text.c_str(), render::Wave{2.5f, 6.0f});
    }
    return 0;
}
