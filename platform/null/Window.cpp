// The window of the null back end: no window system. The window is its pixel surface alone,
// kept in memory and shown nowhere; the screen is one 1920 x 1080 display at 96 dpi, and the
// only messages are the quit and the media actions posted to it.
// Thread rule: as Window.h (postQuitMessage and postMediaAction from any thread). Limits: one
// window; no input.
#include "platform/Window.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace platform {
namespace {

struct NullScreen {
    static constexpr int width = 1920, height = 1080, dpi = 96;
};

// The messages posted from any thread: the system's queue, one a process as every system's is.
std::mutex postedMutex;
std::condition_variable postedChanged;
std::deque<Message> posted; // under postedMutex

void post(const Message& message) {
    {
        const std::lock_guard lock(postedMutex);
        posted.push_back(message);
    }
    postedChanged.notify_all();
}

} // namespace

bool Window::startVideo(std::string&) {
    return true;
}

void Window::stopVideo() {}

// There is no display to lose.
void Window::onDisplayLost(void (*)(void*), void*) {}

bool Window::create(const char*, int x, int y, int width, int height, std::string&) {
    placeX = x, placeY = y;
    resizeSurface(width, height);
    return true;
}

void Window::setTitle(const char*) {}

void Window::destroy() {
    pixels.clear();
    surfaceWidth = surfaceHeight = 0;
}

void Window::resizeSurface(int width, int height) {
    surfaceWidth = width, surfaceHeight = height;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xffffff);
}

void Window::show() {}

void Window::focus() {}

void Window::setBounds(int x, int y, int width, int height) {
    move(x, y);
    if (width != surfaceWidth || height != surfaceHeight) resizeSurface(width, height);
}

void Window::move(int x, int y) {
    placeX = x, placeY = y;
}

void Window::position(int& x, int& y) const {
    x = placeX, y = placeY;
}

void Window::size(int& width, int& height) const {
    width = surfaceWidth, height = surfaceHeight;
}

bool Window::displaySize(int& width, int& height) {
    width = NullScreen::width, height = NullScreen::height;
    return true;
}

std::vector<Rect> Window::screenBounds() {
    return {Rect{0, 0, NullScreen::width, NullScreen::height}};
}

int Window::screenDpi() {
    return NullScreen::dpi;
}

bool Window::waitMessage(Message& message, int timeoutMs) {
    std::unique_lock lock(postedMutex);
    if (!postedChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                                [] { return !posted.empty(); }))
        return false;
    message = posted.front();
    posted.pop_front();
    return true;
}

void Window::postQuitMessage() {
    Message quit;
    quit.type = MessageType::Quit;
    post(quit);
}

void Window::postMediaAction(MediaAction action) {
    Message media;
    media.type = MessageType::Media;
    media.command = static_cast<int>(action);
    post(media);
}

Surface Window::surface() {
    return Surface{pixels.data(), surfaceWidth, surfaceHeight, surfaceWidth};
}

void Window::update(const Rect*, int) {}

void Window::updateAll() {}

bool Window::setShapeFromKey(std::uint32_t keyRgb) {
    key = keyRgb & 0xffffff;
    keyed = shaped = true;
    return true;
}

void Window::refreshShape() {}

bool Window::setOpacity(float opacity) {
    alphaLevel = static_cast<std::uint32_t>(opacity * 255.0f + 0.5f);
    return true;
}

void Window::setIcon(const std::uint32_t*, int, int) {}

bool Window::leftButtonHeld(int&, int&) {
    return false;
}

void Window::pointerInWindow(int& x, int& y) const {
    x = y = -1;
}

} // namespace platform
