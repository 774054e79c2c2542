/*
 * Decodes a GIF held in memory through giflib's pull interface, with Reader as the cursor behind
 * its read callback. The entry point checks the logical screen size, then walks the records up to
 * the first image, gathers transparency from the extensions before it, and paints the palette
 * colours onto a screen-sized canvas. The caller's picture is written only once nothing more can
 * be refused, so a failed decode leaves it as it was.
 */
#include "platform/GifPicture.h"

#include "platform/Report.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>

namespace platform {
namespace {

// The position never passes the size, so the subtraction in the callback cannot wrap.
struct Reader {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t at;
};

// At the end of the input this returns fewer bytes than wanted, down to 0, which giflib takes as a
// read error; truncated files therefore fail instead of reading past the buffer.
int readBytes(GifFileType* gif, GifByteType* out, int wanted) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    std::size_t n = std::min(static_cast<std::size_t>(wanted), reader->size - reader->at);
    std::memcpy(out, reader->bytes + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

// An interlaced frame stores its rows in four passes: every 8th row from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
constexpr int interlaceStart[] = {0, 4, 2, 1};
constexpr int interlaceStep[] = {8, 8, 4, 2};

// Reads an extension; a graphic control block sets the transparent colour of the next frame.
bool readExtension(GifFileType* gif, int& transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    GraphicsControlBlock control;
    // A control block without the transparency flag yields NO_TRANSPARENT_COLOR, so the last one
    // before the frame decides.
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr &&
        DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
        transparent = control.TransparentColor;
    // The remaining sub-blocks must be drained, or the next record would be read from the middle
    // of this extension.
    while (block != nullptr)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    return true;
}

// Reads the first frame's pixel indices, row by row in display order. The frame must lie within
// the logical screen, which is checked before anything the size of the frame is allocated.
bool readFrame(GifFileType* gif, std::vector<GifPixelType>& raster) {
    if (DGifGetImageDesc(gif) != GIF_OK) return false;
    const GifImageDesc& d = gif->Image;
    if (d.Left < 0 || d.Top < 0 || d.Width <= 0 || d.Height <= 0 || d.Left + d.Width > gif->SWidth ||
        d.Top + d.Height > gif->SHeight)
        return false;
    raster.assign(static_cast<std::size_t>(d.Width) * static_cast<std::size_t>(d.Height), 0);
    auto row = [&](int y) { return raster.data() + static_cast<std::size_t>(y) * d.Width; };
    if (!d.Interlace) {
        for (int y = 0; y < d.Height; ++y)
            if (DGifGetLine(gif, row(y), d.Width) != GIF_OK) return false;
        return true;
    }
    // The file's lines arrive in pass order but land in their display rows: with height 10 the
    // passes fill rows 0 8, then 4, then 2 6, then 1 3 5 7 9.
    for (int pass = 0; pass < 4; ++pass)
        for (int y = interlaceStart[pass]; y < d.Height; y += interlaceStep[pass])
            if (DGifGetLine(gif, row(y), d.Width) != GIF_OK) return false;
    return true;
}

bool decodeFirstFrame(GifFileType* gif, Picture& picture) {
    int transparent = NO_TRANSPARENT_COLOR;
    std::vector<GifPixelType> raster;
    for (bool done = false; !done;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) != GIF_OK) return false;
        if (type == EXTENSION_RECORD_TYPE && !readExtension(gif, transparent)) return false;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (!readFrame(gif, raster)) return false;
            done = true;
        }
        if (type == TERMINATE_RECORD_TYPE) return false; // no frame at all
    }
    // A frame's own colour map takes precedence over the screen's.
    const GifImageDesc& d = gif->Image;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (map == nullptr) return false;
    picture.width = gif->SWidth;
    picture.height = gif->SHeight;
    picture.argb.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) {
            int index = raster[static_cast<std::size_t>(y) * d.Width + x];
            // Skipped pixels keep the 0 they were filled with, fully transparent, as does the
            // screen area outside the frame. The second test keeps an index beyond the palette
            // from reading past its end.
            if (index == transparent || index >= map->ColorCount) continue;
            const GifColorType& c = map->Colors[index];
            // Red 0x12, green 0x34, blue 0x56 become 0xff123456.
            picture.argb[static_cast<std::size_t>(d.Top + y) * picture.width + d.Left + x] =
                0xff000000u | static_cast<std::uint32_t>(c.Red) << 16 |
                static_cast<std::uint32_t>(c.Green) << 8 | c.Blue;
        }
    return true;
}

} // namespace

bool decodeGif(const unsigned char* bytes, std::size_t size, Picture& picture) {
    Reader reader{bytes, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, readBytes, &error);
    if (gif == nullptr) return false;
    bool ok = false;
    // This comes before any pixel buffer is allocated; at the limit, the canvas takes 4096 x 4096
    // x 4 bytes, 64 MiB.
    if (gif->SWidth > maxPictureSide || gif->SHeight > maxPictureSide)
        report("PLATFORM", "refusing a %d x %d GIF picture: the largest is %d x %d", gif->SWidth,
               gif->SHeight, maxPictureSide, maxPictureSide);
    else if (gif->SWidth > 0 && gif->SHeight > 0)
        ok = decodeFirstFrame(gif, picture);
    DGifCloseFile(gif, &error);
    return ok;
}

} // namespace platform
