#include "platform/GifPicture.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>

namespace platform {
namespace {

struct Reader {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t at;
};

int readBytes(GifFileType* gif, GifByteType* out, int wanted) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    std::size_t n = std::min(static_cast<std::size_t>(wanted), reader->size - reader->at);
    std::memcpy(out, reader->bytes + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

int transparentIndex(const SavedImage& image) {
    GraphicsControlBlock control;
    for (int i = 0; i < image.ExtensionBlockCount; ++i)
        if (image.ExtensionBlocks[i].Function == GRAPHICS_EXT_FUNC_CODE &&
            DGifExtensionToGCB(image.ExtensionBlocks[i].ByteCount, image.ExtensionBlocks[i].Bytes,
                               &control) == GIF_OK)
            return control.TransparentColor;
    return NO_TRANSPARENT_COLOR;
}

} // namespace

bool decodeGif(const unsigned char* bytes, std::size_t size, Picture& picture) {
    Reader reader{bytes, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, readBytes, &error);
    if (gif == nullptr) return false;
    bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 && gif->SWidth > 0 && gif->SHeight > 0;
    if (ok) {
        const SavedImage& frame = gif->SavedImages[0];
        const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = frame.ImageDesc;
        ok = map != nullptr && d.Left >= 0 && d.Top >= 0 && d.Left + d.Width <= gif->SWidth &&
             d.Top + d.Height <= gif->SHeight;
        if (ok) {
            int transparent = transparentIndex(frame);
            picture.width = gif->SWidth;
            picture.height = gif->SHeight;
            picture.argb.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
            for (int y = 0; y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x) {
                    int index = frame.RasterBits[y * d.Width + x];
                    if (index == transparent || index >= map->ColorCount) continue;
                    const GifColorType& c = map->Colors[index];
                    picture.argb[static_cast<std::size_t>(d.Top + y) * picture.width + d.Left + x] =
                        0xff000000u | static_cast<std::uint32_t>(c.Red) << 16 |
                        static_cast<std::uint32_t>(c.Green) << 8 | c.Blue;
                }
        }
    }
    DGifCloseFile(gif, &error);
    return ok;
}

} // namespace platform
