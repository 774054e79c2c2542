// presentFrame: the last step of every frame. The first frame paints the skin pictures; then
// the three strips of the canvas go into the window at their places, and after the first frame
// only their rectangles are updated on the screen: the skin outside them stays as painted.
// Each strip is read back straight into the window surface's rows where the canvas can do so (a
// 32-bit surface and rows read top-down), else through the canvas bitmap with a conversion.
// A strip pixel of exactly the key colour would be a hole in a layered window; while any strip
// holds one (and on the frame after), the window's shape is cut again.
#include "app/PresentFrame.h"

#include "app/AppWindow.h"
#include "app/Layered.h"
#include "app/SkinPictures.h"
#include "platform/GlCanvas.h"
#include "tables/Window.h"

namespace app {

namespace {

using tables::Strip;
using tables::strips;

bool firstFrame = true;
bool keyInStrips = false;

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

// Whether the strip, as it stands in the surface, holds a pixel of the key colour.
bool keyInStrip(const Strip& strip, const platform::Surface& surface) {
    for (int row = 0; row < strip.height; ++row) {
        const std::uint32_t* pixel = surface.pixels + (strip.windowY + row) * surface.pitch + strip.windowX;
        for (int column = 0; column < strip.width; ++column)
            if ((pixel[column] & 0xffffffu) == tables::keyColour) return true;
    }
    return false;
}

// Reads one strip of the frame just drawn into the surface; true if it brought the key colour.
bool presentStrip(platform::GlCanvas& canvas, const Strip& s, const platform::Surface& surface) {
    std::uint32_t* to = surface.pixels + s.windowY * surface.pitch + s.windowX;
    if (canvas.readBackInto(s.sourceX, s.sourceY, s.width, s.height, to, surface.pitch))
        return keyInStrip(s, surface);
    canvas.readBack(s.sourceX, s.sourceY, s.width, s.height);
    return copyStrip(canvas, s, surface);
}

bool stripsFit(const platform::Surface& surface) {
    for (const Strip& s : strips)
        if (surface.width < s.windowX + s.width || surface.height < s.windowY + s.height) return false;
    return true;
}

} // namespace

bool copyStrips(const platform::GlCanvas& canvas, const platform::Surface& surface) {
    bool key = false;
    for (const Strip& s : strips) key |= copyStrip(canvas, s, surface);
    return key;
}

void presentFrame() {
    platform::Window* window = appWindow.hwnd;
    platform::GlCanvas* canvas = appWindow.canvasDC;
    if (window == nullptr || canvas == nullptr) return;
    platform::Surface surface = window->surface();
    if (surface.pixels == nullptr || !stripsFit(surface)) return;
    if (firstFrame) drawSkinPictures(window, surface);
    platform::Rect updated[3];
    bool key = false;
    for (int i = 0; i < 3; ++i) {
        const Strip& s = strips[i];
        key |= presentStrip(*canvas, s, surface);
        updated[i] = {s.windowX, s.windowY, s.windowX + s.width, s.windowY + s.height};
    }
    if (firstFrame)
        window->updateAll();
    else
        window->update(updated, 3);
    if (key || keyInStrips) window->refreshShape();
    keyInStrips = key;
    firstFrame = false;
}

} // namespace app
