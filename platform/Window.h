// The application window: a borderless top-level window on the X11 display, its event queue,
// its pixel surface, its shape and opacity.
//
// SDL2 does the work. The window is created as a shaped window, so that the pixels of one colour
// key can later be cut out of it (invisible and click-through); until then its shape is the whole
// rectangle. Its surface is 32-bit XRGB, row 0 at the top; callers draw into it and then say
// which rectangles changed. Events come out translated into our own Messages.
// Thread rule: user-interface thread only (postQuitMessage excepted).
// Limits: one window per process; the video driver must be a real display (x11), because SDL
// would otherwise fall back to an invisible offscreen window and report success.
#pragma once

#include "platform/Message.h"

#include <cstdint>
#include <string>

struct SDL_Window;

namespace platform {

struct Rect {
    int left, top, right, bottom; // right and bottom are exclusive
};

// A view of the window's pixels: XRGB8888, `pitch` pixels from one row to the next.
struct Surface {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

class Window {
  public:
    // Brings up the video subsystem. Fails, with a one-line reason, when no display is reachable.
    static bool startVideo(std::string& reason);
    static void stopVideo();

    bool create(const char* title, int x, int y, int width, int height, std::string& reason);
    void destroy();

    // Shows the window with its background filled white, the colour of a window's client area;
    // a new size is filled white again.
    void show();
    void focus();
    void setBounds(int x, int y, int width, int height);
    void move(int x, int y);
    void position(int& x, int& y) const;
    static bool displaySize(int& width, int& height);

    // Waits up to timeoutMs for the next message; false when none came.
    bool waitMessage(Message& message, int timeoutMs);
    static void postQuitMessage();

    Surface surface();
    void update(const Rect* rects, int count);
    void updateAll();

    // Cuts every pixel of exactly keyRgb (0xRRGGBB) out of the window, as the surface shows now,
    // and keeps the key: refreshShape cuts the same colour again after the content changed.
    bool setShapeFromKey(std::uint32_t keyRgb);
    void refreshShape();
    bool setOpacity(float opacity);
    bool isShaped() const { return shaped; }
    void setIcon(const std::uint32_t* xrgb, int width, int height);

    // The pointer on the screen and whether the left button is held, read from the server.
    static bool leftButtonHeld(int& screenX, int& screenY);

  private:
    void paintBackground();

    bool applyShape(std::uint32_t keyRgb);

    SDL_Window* window = nullptr;
    bool shaped = false;
    bool keyed = false;
    std::uint32_t key = 0;
};

} // namespace platform
