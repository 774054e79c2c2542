// The window on X11 (and XWayland): a shaped SDL window on the screen's default visual, its shape
// cut from the key-coloured pixels, its opacity through the window property that compositors read
// (or through the pixels' alpha under XWayland), and the pointer read from the X server.
// Thread rule and limits as in Window.h.
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/linux/X11Present.h"
#include "platform/linux/X11Screen.h"

#include <SDL.h>
#include <SDL_shape.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <poll.h>

namespace platform {
namespace {

// Whether the visual asked of SDL for windows carries alpha (XWayland): SDL's visual hint is the
// process's, set once as the video starts.
bool alphaVisual = false;

// Xlib's own handler calls exit(), which runs every global destructor on this thread.
int displayConnectionLost(Display*) {
    leaveLostDisplay();
}

} // namespace

bool Window::startVideo(std::string& reason) {
    // Without this hint the first surface request turns the window into a GL window, which
    // loses its shape and its place on the screen.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A music player must let the screen saver and power saving take over the screen.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    std::string visual = x11::windowVisualId(alphaVisual);
    if (!visual.empty()) SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, visual.c_str());
    const char* display = std::getenv("DISPLAY");
    if ((display == nullptr || *display == 0) && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        reason = "no display: DISPLAY is not set";
        return false;
    }
    if (!startEvents(display ? display : "", reason)) return false;
    XSetIOErrorHandler(displayConnectionLost);
    return true;
}

bool Window::create(const char* title, int x, int y, int width, int height, std::string& reason) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        reason = "the video subsystem is not running";
        return false;
    }
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
    const int screenWidth = width * pixelScale, screenHeight = height * pixelScale;
    window = SDL_CreateShapedWindow(title, x, y, screenWidth, screenHeight, flags);
    shaped = window != nullptr;
    if (window == nullptr) window = SDL_CreateWindow(title, x, y, screenWidth, screenHeight, flags);
    if (window == nullptr) {
        reason = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    placeX = x;
    placeY = y;
    x11::useDefaultColormap(window);
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (screen == nullptr || !canShowWindowPixels(screen, reason)) {
        if (screen == nullptr) reason = std::string("cannot draw into the window: ") + SDL_GetError();
        destroy();
        return false;
    }
    perPixelAlpha = alphaVisual && screen->format->Amask == 0xff000000u;
    resizeSurface(width, height);
    return true;
}

int Window::screenDpi() {
    return x11::screenDpi();
}

bool Window::applyShape(std::uint32_t keyRgb) {
    if (!shaped || !presentAll()) return false;
    // The shape is cut from the window's own pixels magnified, not from the screen's copy, which
    // may carry alpha.
    const int s = pixelScale, width = surfaceWidth * s, height = surfaceHeight * s;
    std::vector<std::uint32_t> magnified(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            magnified[static_cast<std::size_t>(y) * width + x] =
                pixels[static_cast<std::size_t>(y / s) * surfaceWidth + x / s];
    SDL_Surface* shape = SDL_CreateRGBSurfaceWithFormatFrom(magnified.data(), width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_RGB888);
    if (shape == nullptr) return false;
    SDL_WindowShapeMode mode;
    mode.mode = ShapeModeColorKey;
    mode.parameters.colorKey = SDL_Color{static_cast<Uint8>(keyRgb >> 16), static_cast<Uint8>(keyRgb >> 8),
                                         static_cast<Uint8>(keyRgb), 255};
    bool done = SDL_SetWindowShape(window, shape, &mode) == 0;
    SDL_FreeSurface(shape);
    return done;
}

bool Window::setOpacity(float opacity) {
    if (!perPixelAlpha) return SDL_SetWindowOpacity(window, opacity) == 0;
    // The pixels carry the opacity themselves; the property as well would apply it twice.
    alphaLevel = static_cast<std::uint32_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    updateAll();
    return true;
}

bool Window::leftButtonHeld(int& screenX, int& screenY) {
    // On X11 the server is asked directly: SDL's global state is a cache refreshed only by the
    // raw input events it happens to have pumped, which can miss a release or a warp.
    SDL_Window* any = SDL_GetMouseFocus() != nullptr ? SDL_GetMouseFocus() : SDL_GetKeyboardFocus();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (any != nullptr && SDL_GetWindowWMInfo(any, &info) && info.subsystem == SDL_SYSWM_X11) {
        ::Window root = 0, child = 0;
        int windowX = 0, windowY = 0;
        unsigned mask = 0;
        Display* display = info.info.x11.display;
        if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &screenX, &screenY, &windowX,
                          &windowY, &mask))
            return (mask & Button1Mask) != 0;
    }
    return (SDL_GetGlobalMouseState(&screenX, &screenY) & SDL_BUTTON_LMASK) != 0;
}

bool putSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    return x11::putRects(window, rects, count);
}

std::uint32_t* sharedScreenRows(SDL_Window* window, int width, int height, int& pitch) {
    return x11::sharedRows(window, width, height, pitch);
}

void putSharedRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    x11::putSharedRects(window, rects, count);
}

bool waitForDisplay(SDL_Window* window, int timeoutMs) {
    ::Window xwindow = 0;
    Display* display = x11::displayOf(window, &xwindow);
    if (display == nullptr) return false;
    XFlush(display); // what is still to go out, as SDL's own wait sends it first
    if (XEventsQueued(display, QueuedAlready) > 0) return true;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, timeoutMs);
    return true;
}

} // namespace platform
