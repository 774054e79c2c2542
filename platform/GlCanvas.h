// The GL canvas: an offscreen OpenGL target of the canvas size and the canvas bitmap beside it.
//
// OpenGL renders offscreen with 8 bits for each of red, green, blue and alpha and a depth buffer
// (32 bits asked for, 24 accepted), so no window or display is needed: on Linux through EGL into
// a pbuffer on Mesa's surfaceless platform (platform/linux/GlCanvas.cpp), on Windows through WGL
// into a DIB section (platform/windows/GlCanvas.cpp), in the browser through WebGL on a canvas
// element the page never shows (platform/web/GlCanvas.cpp, which reads back RGBA itself and
// has no alpha). The colour sizes are chosen exactly: EGL
// sorts deeper configs first, and a 10-bit one makes every pixel of every frame cost a
// conversion on read-back. The
// bitmap holds the rendered pixels as the rest of the program reads them: 24-bit blue-green-red,
// rows bottom-up, 3 x width bytes a row; `readBack` fills the rectangles asked for after a frame.
// `readBackInto` skips the bitmap: it reads a rectangle straight into 32-bit rows top-down (the
// window surface's layout) where the driver can flip rows on read-back (Mesa's pack invert).
// Mesa's software rasteriser runs on the calling thread unless the user sets LP_NUM_THREADS:
// the canvas is small, and waking helper threads for it costs more than it saves.
// The context is a compatibility profile, for the fixed-function pipeline.
// Thread rule: the thread that made the context current is the one that renders and reads back.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct GlPixelFormat {
    int colourBits = 24;
    int depthBits = 32;
};

class GlCanvas {
  public:
    ~GlCanvas();

    // Sets the rasteriser's thread count for this process unless the user has; call it before
    // other threads start (opening the first display does so too).
    static void chooseRasteriserThreads();

    // The bitmap, zero-filled: width x height pixels, 3 x width bytes a row, bottom-up.
    std::uint8_t* createBitmap(int width, int height);
    // Picks a configuration for the format; 0 when no EGL display or configuration can be had.
    int choosePixelFormat(const GlPixelFormat& format);
    // Makes the pbuffer with the chosen configuration; false when it cannot.
    bool setPixelFormat(int index);
    // A new context, or null; `makeCurrent(nullptr)` releases the current one.
    void* createContext();
    bool makeCurrent(void* context);
    // Whether this thread has a current context. Plain GL calls without one do nothing; GLU's
    // mipmap builder reads limits from the context and must not run without one.
    static bool hasCurrentContext();
    // The entry point of a GL function beyond OpenGL 1.1, or null when the driver has none.
    static void* procAddress(const char* name);
    void deleteContext(void* context);
    // Copies the rendered pixels of the rectangle (top-left origin, y down) into the bitmap.
    void readBack(int x, int y, int width, int height);
    // Copies the rectangle into 32-bit pixels, blue-green-red and one byte the picture does not
    // use, row 0 at `to` and `pitch` pixels from row to row. False (nothing written) when this
    // context cannot write rows top-down: the caller reads into the bitmap and converts instead.
    bool readBackInto(int x, int y, int width, int height, std::uint32_t* to, int pitch);
    // The colour bits per channel of the chosen configuration (red, green, blue, alpha).
    int colourBits(int channel) const { return chosenColourBits[channel]; }

    const std::uint8_t* bits() const { return bitmap.data(); }
    int width() const { return bitmapWidth; }
    int height() const { return bitmapHeight; }
    int depthBits() const { return chosenDepthBits; }

  private:
    std::vector<std::uint8_t> bitmap;
    int bitmapWidth = 0, bitmapHeight = 0;
    void* display = nullptr;
    void* config = nullptr;
    void* surface = nullptr;
    void* current = nullptr; // the context this canvas made current, so a frame need not ask EGL
    int packInvert = -1;     // whether rows can be read top-down: -1 not yet known, 0 no, 1 yes
    int chosenDepthBits = 0;
    int chosenColourBits[4] = {0, 0, 0, 0};
};

} // namespace platform
