// The application object: registers the window class, creates and centres the window, starts
// every subsystem in a fixed order, runs the message loop that paces the frames and shuts the
// process down.
//
// There is one AppWindow, a global that exists before main runs; the other subsystems read its
// window, its canvas and the canvas size directly. A normal quit ends the process with status 1;
// a window that cannot be created makes `run` return -1 (status 255) with the reason on stderr.
// The loop never spins: with no message waiting it sleeps until the frame timer's next tick is due.
// Thread rule: user-interface thread only.
#pragma once

#include "platform/Window.h"

#include <cstdint>

namespace platform {
class GlCanvas;
struct Message;
} // namespace platform

namespace app {

// The window's class record: what the window procedure and the background are.
struct WindowClass {
    std::uint32_t style = 0;
    long (*windowProc)(platform::Window* window, const platform::Message& message) = nullptr;
    const char* iconName = nullptr;
    std::uint32_t backgroundRgb = 0;
    const char* className = nullptr;
};

// The canvas pixel-format request: 24-bit colour, 32-bit depth, OpenGL into a bitmap.
struct PixelFormat {
    std::uint32_t colourBits = 0;
    std::uint32_t depthBits = 0;
    bool drawToBitmap = false;
    bool supportOpenGl = false;
    bool doubleBuffer = false;
};

// The canvas bitmap header: bottom-up rows of blue-green-red pixels.
struct BitmapInfo {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0; // positive: rows stored bottom-up
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
};

class AppWindow {
  public:
    virtual ~AppWindow() = default;

    int run();
    void registerWindowClass();
    bool createMainWindow();
    void createCanvas();
    bool setupPixelFormat();

    static constexpr std::uint32_t styleBorderlessPopup = 1;

    std::uint32_t windowStyle = 0;
    WindowClass windowClass;
    platform::Window* hwnd = nullptr;
    platform::GlCanvas* renderDC = nullptr;
    void* glContext = nullptr;
    PixelFormat pixelFormat;
    int pixelFormatIndex = 0;
    int width = 0;
    int height = 0;
    char title[20] = {};
    platform::GlCanvas* canvasDC = nullptr;
    std::uint8_t* canvasBitmap = nullptr;
    int canvasWidth = 0;
    int canvasHeight = 0;
    BitmapInfo bitmapInfo;
    // The window's magnification asked for on the command line; 0 chooses it (WindowScale.h).
    int requestedScale = 0;

  private:
    void showIcon();
    void findTracks();
    void startFirstTrack();
    void restoreSession();
    void saveSession();
    void messageLoop();
    // One turn of the loop: a message (waited for up to the next tick), the drag, the frame timer,
    // the media status and the sound's refill where no thread does it; false on Quit.
    bool loopIteration();
    [[noreturn]] void shutdown();

    bool videoStarted = false;
};

extern AppWindow appWindow;

// The shell's entry point, with the title and the canvas size set as the program starts.
int glasswingMain();

} // namespace app
