// presentFrame: the last step of every frame. The first frame paints the skin pictures; then
// the three strips of the canvas go into the window at their places, and after the first frame
// only their rectangles are updated on the screen: the skin outside them stays as painted.
// Each strip is read back straight into the window surface's rows where the canvas can do so (a
// 32-bit surface and rows read top-down), else through the canvas bitmap with a conversion.
// A strip pixel of exactly the key colour would be a hole in a layered window; while any strip
// holds one (and on the frame after), the window's shape is cut again.
#include "app/PresentFrame.h"

#include "app/Layered.h"
#include "app/SkinPictures.h"
#include "platform/GlCanvas.h"
#include "tables/WindowTable.h"

#include <cstring>

namespace app {

namespace {

using tables::Strip;
using tables::strips;

// Copies one strip from the bottom-up blue-green-red canvas into the top-down XRGB surface;
// true if it brought a pixel of the key colour.
bool copyStrip(const platform::GlCanvas& canvas, const Strip& strip, const platform::Surface& surface) {
    const int rowBytes = canvas.width() * 3;
    bool key = false;
    for (int row = 0; row < strip.height; ++row) {
        int canvasRow = canvas.height() - 1 - (strip.sourceY + row);
        const std::uint8_t* from = canvas.bits() + canvasRow * rowBytes + strip.sourceX * 3;
        std::uint32_t* to = surface.pixels + (strip.windowY + row) * surface.pitch + strip.windowX;
        for (int column = 0; column < strip.width; ++column, from += 3) {
            to[column] = static_cast<std::uint32_t>(from[2]) << 16 |
                         static_cast<std::uint32_t>(from[1]) << 8 | from[0];
            key |= to[column] == tables::keyColour;
        }
    }
    return key;
}

// Whether any of the row's pixels is of the key colour. Every frame looks at every strip pixel
// (34,164 of them), so four are compared at once: a quarter of the work of one at a time.
bool rowHoldsKey(const std::uint32_t* pixel, int width) {
    using Lanes = std::uint32_t __attribute__((vector_size(16)));
    using Flags = std::int32_t __attribute__((vector_size(16)));
    Flags found{};
    int column = 0;
    for (; column + 4 <= width; column += 4) {
        Lanes four;
        std::memcpy(&four, pixel + column, sizeof four);
        found |= (four & 0xffffffu) == tables::keyColour;
    }
    bool key = (found[0] | found[1] | found[2] | found[3]) != 0;
    for (; column < width; ++column) key |= (pixel[column] & 0xffffffu) == tables::keyColour;
    return key;
}

// Reads one strip of the frame just drawn into the surface; true if it brought the key colour.
bool presentStrip(platform::GlCanvas& canvas, const Strip& s, const platform::Surface& surface) {
    std::uint32_t* to = surface.pixels + s.windowY * surface.pitch + s.windowX;
    if (canvas.readBackInto(s.sourceX, s.sourceY, s.width, s.height, to, surface.pitch))
        return stripHoldsKey(s, surface);
    canvas.readBack(s.sourceX, s.sourceY, s.width, s.height);
    return copyStrip(canvas, s, surface);
}

bool stripsFit(const platform::Surface& surface) {
    for (const Strip& s : strips)
        if (surface.width < s.windowX + s.width || surface.height < s.windowY + s.height) return false;
    return true;
}

} // namespace

bool stripHoldsKey(const Strip& strip, const platform::Surface& surface) {
    for (int row = 0; row < strip.height; ++row)
        if (rowHoldsKey(surface.pixels + (strip.windowY + row) * surface.pitch + strip.windowX, strip.width))
            return true;
    return false;
}

bool copyStrips(const platform::GlCanvas& canvas, const platform::Surface& surface) {
    bool key = false;
    for (const Strip& s : strips) key |= copyStrip(canvas, s, surface);
    return key;
}

void presentFrame(platform::Window* window, platform::GlCanvas* canvas, const SkinPictures& skin,
                  PresentedFrames& presented) {
    if (window == nullptr || canvas == nullptr) return;
    platform::Surface surface = window->surface();
    if (surface.pixels == nullptr || !stripsFit(surface)) return;
    if (presented.firstFrame) skin.drawSkinPictures(window, surface);
    platform::Rect updated[3];
    bool key = false;
    for (int i = 0; i < 3; ++i) {
        const Strip& s = strips[i];
        key |= presentStrip(*canvas, s, surface);
        updated[i] = {s.windowX, s.windowY, s.windowX + s.width, s.windowY + s.height};
    }
    if (presented.firstFrame)
        window->updateAll();
    else
        window->update(updated, 3);
    if (key || presented.keyInStrips) window->refreshShape();
    presented.keyInStrips = key;
    presented.firstFrame = false;
}

} // namespace app
