// The GL canvas: an offscreen OpenGL target of the canvas size and the canvas bitmap beside it.
//
// OpenGL renders through EGL into a pbuffer with 24-bit colour and a depth buffer (32 bits asked
// for, 24 accepted), on Mesa's surfaceless platform, so no window or display is needed. The
// bitmap holds the rendered pixels as the rest of the program reads them: 24-bit blue-green-red,
// rows bottom-up, 3 x width bytes a row; `readBack` fills the rectangles asked for after a frame.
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
    void deleteContext(void* context);
    // Copies the rendered pixels of the rectangle (top-left origin, y down) into the bitmap.
    void readBack(int x, int y, int width, int height);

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
    int chosenDepthBits = 0;
};

} // namespace platform
