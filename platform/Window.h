// The application window: a borderless top-level window, its event queue, its pixel surface, the
// colour key cut out of it and its opacity; one interface, a back end for each system.
//
// On the desktop SDL2 does the work. On X11 the window is created as a shaped window, so that the
// pixels of one colour key can later be cut out of it (invisible and click-through); until then
// its shape is the whole rectangle. It uses the screen's default visual and colourmap (see
// linux/X11Screen.h), so that its shape and a compositor's blend show on the screen as on any
// other window; under XWayland, whose compositor ignores the shape, a visual with alpha instead,
// whose pixels carry the key's transparency and the opacity themselves (linux/WindowX11.cpp). On
// Windows it is a layered window that the system keys and blends (windows/Window.cpp); in the
// browser a canvas element of the page, the page being the screen (web/Window.cpp).
// Callers draw into a surface of window pixels, 32-bit XRGB, row 0 at the top, and then say which
// rectangles changed; an update of rectangles goes out without waiting for the server where the
// system allows (X11Present.h). The surface is the window's own, whatever the screen: on a screen of 32-bit
// pixels it is copied straight across, on any other of 15 bits or more SDL converts it at present
// time, and on an 8-bit (palette) screen the window is not created, with the reason. On the screen each
// window pixel is a block of scale x scale pixels (nearest neighbour, so the art stays crisp); sizes given to
// create and setBounds are in window pixels, places on the screen in screen pixels. Whenever the system
// reports part of the window uncovered the window is drawn there again from what the surface holds. Events
// come out translated into our own Messages. Thread rule: user-interface thread only (postQuitMessage and
// postMediaAction excepted). Limits: one window per process; on Linux the video driver must be a real display
// (x11), because SDL would otherwise fall back to an invisible offscreen window and report success.
#pragma once

#include "platform/Message.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Rect;
struct SDL_Surface;
union SDL_Event;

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
    // What to do when the connection to the display is lost, on the thread that finds out; the
    // process then ends with status 1 and a line on stderr, without running any destructor (a
    // destructor that joins a thread could be running on that very thread). `context` is handed
    // to the handler.
    static void onDisplayLost(void (*handler)(void* context), void* context);

    // The whole-number magnification; a new scale takes effect at the next create or setBounds.
    void setScale(int newScale) { pixelScale = newScale < 1 ? 1 : newScale; }
    int scale() const { return pixelScale; }

    bool create(const char* title, int x, int y, int width, int height, std::string& reason);
    void setTitle(const char* title);
    void destroy();

    // Shows the window with its background filled white, the colour of a window's client area;
    // a new size is filled white again.
    void show();
    void focus();
    void setBounds(int x, int y, int width, int height);
    void move(int x, int y);
    void position(int& x, int& y) const;
    void size(int& width, int& height) const;
    static bool displaySize(int& width, int& height);
    // The bounds of every screen, in the coordinates windows are placed in.
    static std::vector<Rect> screenBounds();
    // The screen's resolution in dots per inch as the desktop states it; 0 when unknown.
    static int screenDpi();

    // Waits up to timeoutMs for the next message; false when none came. Uncovered parts of the
    // window are drawn again here, before the caller sees the event. A message posted from
    // another thread is seen when the wait ends, at the latest (the message loop's waits last a
    // frame or less).
    bool waitMessage(Message& message, int timeoutMs);
    static void postQuitMessage();
    // Posts a Media message carrying the action; any thread may call it.
    static void postMediaAction(MediaAction action);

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
    // The pointer in window pixels (the screen offset from the window's corner over the scale).
    void pointerInWindow(int& x, int& y) const;

  private:
    // The next SDL event: one already queued, else whatever the display connection brings within
    // the timeout, taken in a single pass of SDL's event pump (SDL's own wait makes two or three
    // passes each time it wakes).
    bool nextEvent(SDL_Event& event, int timeoutMs);
    void paintBackground();
    void resizeSurface(int width, int height);
    // The rectangle's part on the surface and on a screen area of the given size, in screen
    // pixels; false when nothing is left.
    bool clip(const Rect& rect, int screenWidth, int screenHeight, SDL_Rect& screenRect) const;
    // Copies the surface's rectangle, magnified, onto SDL's window surface; false without one.
    bool present(const Rect& rect, SDL_Rect* screenRect);
    // Magnifies the window pixels under a clipped screen rectangle onto screen rows `pitch` apart.
    void magnifyOnto(const SDL_Rect& screenRect, std::uint32_t* screen, int pitch) const;
    // Writes the window pixels of the rectangle, magnified, as screen pixels from `to` on, rows
    // `toPitch` pixels apart.
    void magnify(int left, int top, int columns, int rows, std::uint32_t* to, int toPitch) const;
    // Whether the screen's surface stores pixels as the window does (32 bits, XRGB or ARGB).
    static bool holdsWindowPixels(const SDL_Surface* screen);
    // For any other screen format (16-bit, 24-bit): the rectangle magnified into `converted` and
    // converted by SDL onto the screen's surface, once per present.
    bool convertOnto(SDL_Surface* screen, const SDL_Rect& screenRect);
    bool presentAll();
    // A window pixel as the screen's surface stores it: as it is, or with alpha where the pixels
    // carry the window's opacity and the key colour is fully transparent.
    std::uint32_t screenPixel(std::uint32_t xrgb) const;

    bool applyShape(std::uint32_t keyRgb);

    SDL_Window* window = nullptr;
    int pixelScale = 1;
    int placeX = 0, placeY = 0; // where the window was last asked to be
    bool perPixelAlpha = false;
    std::uint32_t alphaLevel = 255;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint32_t> converted; // screen pixels on their way to a screen of another format
    int surfaceWidth = 0, surfaceHeight = 0;
    bool shaped = false;
    bool keyed = false;
    std::uint32_t key = 0;
};

} // namespace platform
