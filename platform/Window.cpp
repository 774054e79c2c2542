// What the window does alike on every system: events, the surface and its presentation, the icon
// and the pointer's place in the window. What differs (creating the window, its key colour and
// opacity, the pointer and the screen's resolution) lives in the back ends, linux/Window*.cpp
// and windows/Window*.cpp.
#include "platform/Window.h"

#include "platform/Report.h"
#include "platform/WindowSystem.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

// SDL's event types are the process's, registered once whatever the windows.
Uint32 quitEventType = 0;
// Registered by the user-interface thread; read by the media service's thread when it posts.
std::atomic<Uint32> mediaEventType{0};
// The system's word that the display is gone (X's I/O error handler) carries no context: the one
// handler and its context wait here, for whichever thread finds out.
struct DisplayLostHandler {
    void (*call)(void* context) = nullptr;
    void* context = nullptr;
};
std::mutex displayLostMutex;
DisplayLostHandler displayLostHandler; // under displayLostMutex

int mediaKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_AUDIOPLAY: // XF86AudioPlay and XF86AudioPause both arrive as this key
        return static_cast<int>(MediaAction::PlayPause);
    case SDLK_AUDIONEXT:
        return static_cast<int>(MediaAction::Next);
    case SDLK_AUDIOPREV:
        return static_cast<int>(MediaAction::Previous);
    case SDLK_AUDIOSTOP:
        return static_cast<int>(MediaAction::Stop);
    default:
        return 0;
    }
}

int virtualKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
        return keys::escape;
    case SDLK_SPACE:
        return keys::space;
    case SDLK_UP:
        return keys::up;
    case SDLK_DOWN:
        return keys::down;
    default:
        return 0x10000 + static_cast<int>(key & 0xffff); // never one of the four above
    }
}

Message translate(const SDL_Event& event) {
    Message message;
    switch (event.type) {
    case SDL_KEYDOWN:
        if (int action = mediaKey(event.key.keysym.sym); action != 0) {
            if (event.key.repeat == 0) message.type = MessageType::Media;
            message.command = action;
            break;
        }
        message.type = MessageType::KeyDown;
        message.key = virtualKey(event.key.keysym.sym);
        message.repeat = event.key.repeat != 0;
        break;
    case SDL_MOUSEWHEEL: {
        int notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        message.type = notches == 0 ? MessageType::Other : MessageType::Wheel;
        message.wheelDistance = notches * 120; // 120 units a notch, away from the user positive
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) message.type = MessageType::LeftButtonDown;
        message.x = event.button.x;
        message.y = event.button.y;
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) message.type = MessageType::LeftButtonUp;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) message.type = MessageType::Destroy;
        break;
    case SDL_DROPFILE: // a file or folder dropped onto the window; the name is ours to free
        message.type = MessageType::Drop;
        message.path = event.drop.file;
        SDL_free(event.drop.file);
        break;
    case SDL_DROPTEXT: // dropped text names no disk
        SDL_free(event.drop.file);
        break;
    case SDL_QUIT: // the last window closed, or an interrupt signal: both end the program
        message.type = MessageType::Destroy;
        break;
    default:
        if (event.type == quitEventType && quitEventType != 0) message.type = MessageType::Quit;
        if (event.type == mediaEventType && mediaEventType != 0) {
            message.type = MessageType::Media;
            message.command = event.user.code;
        }
        break;
    }
    return message;
}

// The fewest bits per pixel of a screen the window shows on: 15 (5-5-5 true colour).
constexpr int minScreenBits = 15;

} // namespace

// Whether the screen's pixels can show the window's: any true-colour format of minScreenBits or
// more SDL converts to; an indexed (8-bit) one it could only map onto a palette the X server
// never sees.
bool canShowWindowPixels(const SDL_Surface* screen, std::string& reason) {
    const Uint32 format = screen->format->format;
    if (!SDL_ISPIXELFORMAT_INDEXED(format) && screen->format->BitsPerPixel >= minScreenBits) return true;
    char text[160]; // the sentence with a pixel format's name, at most about 40 characters
    std::snprintf(text, sizeof text,
                  "cannot show the window on a screen of %d bits per pixel (%s): %d or more are needed",
                  screen->format->BitsPerPixel, SDL_GetPixelFormatName(format), minScreenBits);
    reason = text;
    return false;
}

bool startEvents(const char* display, std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        reason = std::string("cannot start the video subsystem: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        reason = std::string("cannot open the display ") + display;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (quitEventType == 0) quitEventType = SDL_RegisterEvents(1);
    if (mediaEventType == 0) mediaEventType = SDL_RegisterEvents(1);
    return true;
}

void Window::onDisplayLost(void (*handler)(void* context), void* context) {
    const std::lock_guard<std::mutex> lock(displayLostMutex);
    displayLostHandler = {handler, context};
}

void leaveLostDisplay() {
    report("PLATFORM", "the connection to the display is lost; quitting");
    DisplayLostHandler handler;
    {
        const std::lock_guard<std::mutex> lock(displayLostMutex);
        handler = displayLostHandler;
    }
    if (handler.call != nullptr) handler.call(handler.context);
    std::fflush(nullptr);
    std::_Exit(1);
}

void Window::stopVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::resizeSurface(int width, int height) {
    surfaceWidth = width;
    surfaceHeight = height;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

void Window::destroy() {
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
}

void Window::setTitle(const char* title) {
    SDL_SetWindowTitle(window, title);
}

void Window::show() {
    // Shaped (and so placed) before it is mapped: a compositor that places a window where it is
    // first mapped (Weston's XWayland) would otherwise keep it off the screen.
    paintBackground();
    SDL_ShowWindow(window);
    updateAll();
}

void Window::paintBackground() {
    std::fill(pixels.begin(), pixels.end(), 0xffffffu);
    if (shaped) {
        // A shaped window is kept off the screen until it has a shape, and a new size needs a new
        // one: give it the whole rectangle (the surface is all white, a black key cuts nothing).
        applyShape(keyed ? key : 0x000000);
        SDL_SetWindowPosition(window, placeX, placeY);
    }
    updateAll();
}

void Window::focus() {
    SDL_RaiseWindow(window);
}

void Window::setBounds(int x, int y, int width, int height) {
    placeX = x;
    placeY = y;
    SDL_SetWindowSize(window, width * pixelScale, height * pixelScale);
    resizeSurface(width, height);
    SDL_SetWindowPosition(window, x, y);
    paintBackground();
}

void Window::move(int x, int y) {
    SDL_SetWindowPosition(window, x, y);
}

void Window::position(int& x, int& y) const {
    SDL_GetWindowPosition(window, &x, &y);
}

void Window::size(int& width, int& height) const {
    SDL_GetWindowSize(window, &width, &height);
}

bool Window::displaySize(int& width, int& height) {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

std::vector<Rect> Window::screenBounds() {
    std::vector<Rect> screens;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0) screens.push_back(Rect{r.x, r.y, r.x + r.w, r.y + r.h});
    }
    return screens;
}

bool Window::waitMessage(Message& message, int timeoutMs) {
    SDL_Event event;
    if (!nextEvent(event, timeoutMs < 0 ? 0 : timeoutMs)) return false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED && window != nullptr &&
        event.window.windowID == SDL_GetWindowID(window))
        updateAll();
    message = translate(event);
    return true;
}

bool Window::nextEvent(SDL_Event& event, int timeoutMs) {
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) return true;
    if (waitForDisplay(window, timeoutMs)) return SDL_PollEvent(&event) == 1;
    return SDL_WaitEventTimeout(&event, timeoutMs) == 1;
}

void Window::postQuitMessage() {
    SDL_Event event{};
    event.type = quitEventType;
    SDL_PushEvent(&event);
}

void Window::postMediaAction(MediaAction action) {
    const Uint32 type = mediaEventType;
    if (type == 0) return; // the window is not up yet: nothing to steer
    SDL_Event event{};
    event.type = type;
    event.user.code = static_cast<Sint32>(action);
    SDL_PushEvent(&event);
}

Surface Window::surface() {
    if (pixels.empty()) return {};
    return Surface{pixels.data(), surfaceWidth, surfaceHeight, surfaceWidth};
}

bool Window::clip(const Rect& rect, int screenWidth, int screenHeight, SDL_Rect& screenRect) const {
    const int s = pixelScale;
    const int left = std::clamp(rect.left, 0, surfaceWidth),
              right = std::clamp(rect.right, left, surfaceWidth);
    const int top = std::clamp(rect.top, 0, surfaceHeight),
              bottom = std::clamp(rect.bottom, top, surfaceHeight);
    const int columns = std::min(right, screenWidth / s) - left,
              rows = std::min(bottom, screenHeight / s) - top;
    screenRect = SDL_Rect{left * s, top * s, std::max(columns, 0) * s, std::max(rows, 0) * s};
    return columns > 0 && rows > 0;
}

bool Window::present(const Rect& rect, SDL_Rect* screenRect) {
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (screen == nullptr) return false;
    if (!clip(rect, screen->w, screen->h, *screenRect)) return true;
    if (!holdsWindowPixels(screen)) return convertOnto(screen, *screenRect);
    magnifyOnto(*screenRect, static_cast<std::uint32_t*>(screen->pixels), screen->pitch / 4);
    return true;
}

void Window::magnifyOnto(const SDL_Rect& screenRect, std::uint32_t* screen, int pitch) const {
    const int s = pixelScale;
    magnify(screenRect.x / s, screenRect.y / s, screenRect.w / s, screenRect.h / s,
            screen + static_cast<std::ptrdiff_t>(screenRect.y) * pitch + screenRect.x, pitch);
}

void Window::magnify(int left, int top, int columns, int rows, std::uint32_t* to, int toPitch) const {
    const int s = pixelScale;
    for (int row = 0; row < rows; ++row, to += static_cast<std::ptrdiff_t>(s) * toPitch) {
        const std::uint32_t* from =
            pixels.data() + static_cast<std::ptrdiff_t>(top + row) * surfaceWidth + left;
        if (s == 1 && !perPixelAlpha)
            std::copy_n(from, columns, to);
        else
            for (int column = 0; column < columns; ++column)
                std::fill_n(to + column * s, s, screenPixel(from[column]));
        for (int copy = 1; copy < s; ++copy) std::copy_n(to, columns * s, to + copy * toPitch);
    }
}

bool Window::holdsWindowPixels(const SDL_Surface* screen) {
    const SDL_PixelFormat& f = *screen->format;
    return f.BytesPerPixel == 4 && f.Rmask == 0xff0000u && f.Gmask == 0xff00u && f.Bmask == 0xffu;
}

bool Window::convertOnto(SDL_Surface* screen, const SDL_Rect& screenRect) {
    const SDL_Rect& r = screenRect;
    converted.resize(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h));
    magnify(r.x / pixelScale, r.y / pixelScale, r.w / pixelScale, r.h / pixelScale, converted.data(), r.w);
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(converted.data(), r.w, r.h, 32, r.w * 4, SDL_PIXELFORMAT_RGB888);
    if (from == nullptr) return false;
    SDL_Rect to = r;
    const bool done = SDL_BlitSurface(from, nullptr, screen, &to) == 0;
    SDL_FreeSurface(from);
    return done;
}

std::uint32_t Window::screenPixel(std::uint32_t xrgb) const {
    if (!perPixelAlpha) return xrgb;
    if (keyed && (xrgb & 0xffffffu) == key) return 0; // fully transparent
    // Premultiplied, as the compositor blends.
    const std::uint32_t alpha = alphaLevel;
    std::uint32_t out = alpha << 24;
    for (int shift : {0, 8, 16}) out |= ((xrgb >> shift & 0xffu) * alpha + 127) / 255 << shift;
    return out;
}

bool Window::presentAll() {
    SDL_Rect all;
    return present(Rect{0, 0, surfaceWidth, surfaceHeight}, &all);
}

void Window::update(const Rect* rects, int count) {
    SDL_Rect screenRects[8];
    int n = 0;
    const int width = surfaceWidth * pixelScale, height = surfaceHeight * pixelScale;
    int pitch = 0;
    if (std::uint32_t* shared = sharedScreenRows(window, width, height, pitch)) {
        for (int i = 0; i < count && n < 8; ++i)
            if (clip(rects[i], width, height, screenRects[n])) magnifyOnto(screenRects[n++], shared, pitch);
        putSharedRects(window, screenRects, n);
        return;
    }
    for (int i = 0; i < count && n < 8; ++i)
        if (present(rects[i], &screenRects[n])) ++n;
    if (n > 0 && !putSurfaceRects(window, screenRects, n))
        SDL_UpdateWindowSurfaceRects(window, screenRects, n);
}

void Window::updateAll() {
    if (presentAll()) SDL_UpdateWindowSurface(window);
}

bool Window::setShapeFromKey(std::uint32_t keyRgb) {
    if (!shaped) return false;
    keyed = true;
    key = keyRgb;
    return applyShape(keyRgb);
}

void Window::refreshShape() {
    if (keyed) applyShape(key);
}

void Window::setIcon(const std::uint32_t* xrgb, int width, int height) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(xrgb), width, height,
                                                           32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

void Window::pointerInWindow(int& x, int& y) const {
    int screenX = 0, screenY = 0, windowX = 0, windowY = 0;
    leftButtonHeld(screenX, screenY);
    position(windowX, windowY);
    // Floor division: a point left of or above the window stays outside it.
    auto floorDiv = [this](int offset) {
        return offset >= 0 ? offset / pixelScale : -((-offset + pixelScale - 1) / pixelScale);
    };
    x = floorDiv(screenX - windowX);
    y = floorDiv(screenY - windowY);
}

} // namespace platform
