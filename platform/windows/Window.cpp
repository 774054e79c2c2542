// The window on Windows: a borderless SDL window made a Win32 layered window. One call of
// SetLayeredWindowAttributes gives it both the colour key (pixels of exactly that colour are
// invisible and click-through) and the alpha of the rest; the system applies both to whatever is
// painted, so the key needs no shape to be rebuilt. (SDL's own shaped window cuts a region
// instead, which leaves a one-pixel fringe of the key colour under Wine.) The window becomes
// layered when it is given its key, and is given its attributes in the same step: a layered
// window without them is never shown.
// The pointer and the left button are read from the system (GetCursorPos, GetAsyncKeyState), the
// resolution from the screen's device context.
// Thread rule and limits as in Window.h.
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "tables/WindowTable.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <windows.h>

namespace platform {
namespace {

HWND nativeHandle(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS)
        return nullptr;
    return info.info.win.window;
}

COLORREF colourRef(std::uint32_t rgb) {
    return RGB(rgb >> 16 & 0xffu, rgb >> 8 & 0xffu, rgb & 0xffu);
}

} // namespace

bool Window::startVideo(std::string& reason) {
    // SDL paints the window surface through GDI, not through a GL window of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A music player must let the screen saver and power saving take over the screen.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The window class takes the executable's icon resource (glasswing.rc gives it the icon's
    // resource id), so the task bar shows it from the start.
    const std::string icon = std::to_string(tables::iconResourceId);
    SDL_SetHint(SDL_HINT_WINDOWS_INTRESOURCE_ICON, icon.c_str());
    SDL_SetHint(SDL_HINT_WINDOWS_INTRESOURCE_ICON_SMALL, icon.c_str());
    SDL_SetMainReady();
    return startEvents("of this session", reason);
}

bool Window::create(const char* title, int x, int y, int width, int height, std::string& reason) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        reason = "the video subsystem is not running";
        return false;
    }
    window = SDL_CreateWindow(title, x, y, width * pixelScale, height * pixelScale,
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (window == nullptr) {
        reason = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    shaped = nativeHandle(window) != nullptr;
    placeX = x;
    placeY = y;
    alphaLevel = 255;
    resizeSurface(width, height);
    return true;
}

int Window::screenDpi() {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return 0;
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 0;
}

bool Window::applyShape(std::uint32_t keyRgb) {
    HWND handle = nativeHandle(window);
    if (!shaped || handle == nullptr) return false;
    if (!keyed) return true; // a plain window until it is given its key
    const LONG_PTR style = GetWindowLongPtrW(handle, GWL_EXSTYLE);
    if ((style & WS_EX_LAYERED) == 0) SetWindowLongPtrW(handle, GWL_EXSTYLE, style | WS_EX_LAYERED);
    return SetLayeredWindowAttributes(handle, colourRef(keyRgb), static_cast<BYTE>(alphaLevel),
                                      LWA_COLORKEY | LWA_ALPHA) != FALSE;
}

bool Window::setOpacity(float opacity) {
    if (!shaped) return false;
    alphaLevel = static_cast<std::uint32_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    return applyShape(key);
}

bool Window::leftButtonHeld(int& screenX, int& screenY) {
    POINT point{};
    if (GetCursorPos(&point)) {
        screenX = point.x;
        screenY = point.y;
    }
    // The primary button is the right one when the user has swapped them.
    const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (GetAsyncKeyState(button) & 0x8000) != 0;
}

// SDL's update on Windows copies the pixels without waiting for anything.
bool putSurfaceRects(SDL_Window*, const SDL_Rect*, int) {
    return false;
}

// SDL's surface is the window's own DIB: nothing to share.
std::uint32_t* sharedScreenRows(SDL_Window*, int, int, int&) {
    return nullptr;
}

void putSharedRects(SDL_Window*, const SDL_Rect*, int) {}

// SDL waits on the thread's message queue itself.
bool waitForDisplay(SDL_Window*, int) {
    return false;
}

} // namespace platform
