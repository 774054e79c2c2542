// The application window in the browser: a canvas element placed in the page (#glasswing-window),
// its pixels shown through a 2D context, its events translated into our Messages.
//
// The page is the screen: places are page pixels, the display size is the page's. Each update
// writes the rectangle's pixels into the canvas with the key colour fully transparent (once
// setShapeFromKey has named it; a press there passes through the window) and every other pixel
// at the window's opacity, so the page's ground shows through as the desktop shows through the
// layered window. Keys, the wheel and the left button over the window come as Messages; the
// pointer and the button are followed over the whole page for dragging.
// Browsers let a page sound only after a gesture, and a page cannot close itself: until the
// first click or key an overlay says "click to play", and that gesture only starts the sound;
// the quit the window procedure posts (Escape, the close command) stops the music instead (a
// Stop media action) and shows the overlay again, whose click plays on (Play).
// Thread rule: the page's one thread. Limits: one window; no magnification.
#include "platform/Window.h"

#include <algorithm>
#include <deque>
#include <emscripten.h>

// The script inside EM_JS is JavaScript, which clang-format would break.
// clang-format off
namespace platform {
namespace {

// The page's listeners call in with no context of ours: the one window's messages wait here.
std::deque<Message> posted;

EM_JS(void, startPage, (), {
    const web = globalThis.glasswingWeb = globalThis.glasswingWeb || {};
    web.volume = 1;
    web.started = false;
    web.stopped = false;
    web.pointerX = 0, web.pointerY = 0, web.held = false;
    web.tap = new URLSearchParams(location.search).has('test') ? [] : null;
    const post = (type, a, b, c) => _glasswingWebPost(type, a, b, c);
    web.overlay = document.getElementById('glasswing-overlay');
    // The first gesture starts the sound; after a stop, the next one plays on.
    web.gesture = () => {
        if (web.started && !web.stopped) return false;
        web.started = true;
        if (web.audio) web.audio.resume();
        if (web.stopped) post(7, 3, 0, 0); // Media: Play
        web.stopped = false;
        if (web.overlay) web.overlay.hidden = true;
        return true;
    };
    document.addEventListener('keydown', (event) => {
        if (web.gesture()) return;
        if ([32, 37, 38, 39, 40].includes(event.keyCode)) event.preventDefault();
        post(0, event.keyCode, event.repeat ? 1 : 0, 0);
    });
    document.addEventListener('mousemove', (event) => {
        web.pointerX = event.pageX, web.pointerY = event.pageY;
        web.held = (event.buttons & 1) != 0;
    });
    document.addEventListener('mouseup', (event) => {
        web.pointerX = event.pageX, web.pointerY = event.pageY;
        if (event.button == 0) web.held = false;
    });
    document.addEventListener('mousedown', (event) => {
        web.pointerX = event.pageX, web.pointerY = event.pageY;
        if (event.button != 0) return;
        const canvas = web.canvas;
        const x = event.pageX - canvas.offsetLeft, y = event.pageY - canvas.offsetTop;
        const inside = x >= 0 && y >= 0 && x < canvas.width && y < canvas.height && !web.keyAt(x, y);
        if (web.gesture()) return;
        if (!inside) return;
        event.preventDefault();
        web.held = true;
        post(2, x, y, 0);
    });
    document.addEventListener('wheel', (event) => {
        if (event.deltaY == 0) return;
        event.preventDefault();
        post(1, event.deltaY < 0 ? 120 : -120, 0, 0);
    }, {passive: false});
});

EM_JS(void, makeWindowCanvas, (const char* title, int x, int y, int width, int height), {
    const web = globalThis.glasswingWeb;
    let canvas = document.getElementById('glasswing-window');
    if (!canvas) {
        canvas = document.createElement('canvas');
        canvas.id = 'glasswing-window';
        canvas.style.position = 'absolute';
        document.body.appendChild(canvas);
    }
    canvas.width = width, canvas.height = height;
    canvas.style.left = x + 'px', canvas.style.top = y + 'px';
    document.title = UTF8ToString(title);
    web.canvas = canvas;
    web.context = canvas.getContext('2d', {alpha: true});
    web.keyAt = (px, py) => false;
});

EM_JS(void, placeWindowCanvas, (int x, int y), {
    const canvas = globalThis.glasswingWeb.canvas;
    canvas.style.left = x + 'px', canvas.style.top = y + 'px';
});

EM_JS(void, sizeWindowCanvas, (int width, int height), {
    const canvas = globalThis.glasswingWeb.canvas;
    canvas.width = width, canvas.height = height;
});

// Writes the rectangle of XRGB pixels (`pitch` pixels a row) with the key transparent (keyed
// only) and every other pixel at `alpha`.
EM_JS(void, putWindowRect, (const std::uint32_t* pixels, int pitch, int left, int top, int width,
                            int height, int alpha, int keyed, int key), {
    const web = globalThis.glasswingWeb;
    const image = web.context.createImageData(width, height);
    const data = image.data;
    let i = 0;
    for (let row = 0; row < height; ++row) {
        let from = (pixels >> 2) + (top + row) * pitch + left;
        for (let column = 0; column < width; ++column, ++from, i += 4) {
            const pixel = HEAPU32[from] & 0xffffff;
            data[i] = pixel >> 16, data[i + 1] = (pixel >> 8) & 255, data[i + 2] = pixel & 255;
            data[i + 3] = keyed && pixel == key ? 0 : alpha;
        }
    }
    web.context.putImageData(image, left, top);
    web.keyAt = keyed ? (px, py) => (HEAPU32[(pixels >> 2) + py * pitch + px] & 0xffffff) == key
                      : (px, py) => false;
});

EM_JS(int, pageWidth, (), { return document.documentElement.clientWidth; });
EM_JS(int, pageHeight, (), { return document.documentElement.clientHeight; });
EM_JS(int, pointerHeld, (int* x, int* y), {
    const web = globalThis.glasswingWeb;
    HEAP32[x >> 2] = web.pointerX, HEAP32[y >> 2] = web.pointerY;
    return web.held ? 1 : 0;
});
EM_JS(void, showStopped, (), {
    const web = globalThis.glasswingWeb;
    web.stopped = true;
    if (web.overlay) web.overlay.hidden = false;
});

} // namespace

bool Window::startVideo(std::string&) {
    startPage();
    return true;
}

void Window::stopVideo() {}

// The page's display is the page itself: it is never lost while the program runs.
void Window::onDisplayLost(void (*)(void*), void*) {}

bool Window::create(const char* title, int x, int y, int width, int height, std::string&) {
    placeX = x, placeY = y;
    makeWindowCanvas(title, x, y, width, height);
    resizeSurface(width, height);
    shaped = true;
    return true;
}

// The page keeps its own title.
void Window::setTitle(const char*) {}

void Window::destroy() {
    posted.clear();
}

void Window::resizeSurface(int width, int height) {
    surfaceWidth = width, surfaceHeight = height;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xffffff);
}

void Window::show() {
    updateAll();
}

void Window::focus() {}

void Window::setBounds(int x, int y, int width, int height) {
    move(x, y);
    if (width == surfaceWidth && height == surfaceHeight) return;
    sizeWindowCanvas(width, height);
    resizeSurface(width, height);
    updateAll();
}

void Window::move(int x, int y) {
    placeX = x, placeY = y;
    placeWindowCanvas(x, y);
}

void Window::position(int& x, int& y) const {
    x = placeX, y = placeY;
}

void Window::size(int& width, int& height) const {
    width = surfaceWidth, height = surfaceHeight;
}

bool Window::displaySize(int& width, int& height) {
    width = pageWidth(), height = pageHeight();
    return true;
}

std::vector<Rect> Window::screenBounds() {
    return {Rect{0, 0, pageWidth(), pageHeight()}};
}

int Window::screenDpi() {
    return 96;
}

bool Window::waitMessage(Message& message, int) {
    if (posted.empty()) return false;
    message = posted.front();
    posted.pop_front();
    return true;
}

void Window::postQuitMessage() {
    Message stop;
    stop.type = MessageType::Media;
    stop.command = static_cast<int>(MediaAction::Stop);
    posted.push_back(stop);
    showStopped();
}

void Window::postMediaAction(MediaAction action) {
    Message media;
    media.type = MessageType::Media;
    media.command = static_cast<int>(action);
    posted.push_back(media);
}

Surface Window::surface() {
    return Surface{pixels.data(), surfaceWidth, surfaceHeight, surfaceWidth};
}

void Window::update(const Rect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const Rect& r = rects[i];
        const int left = std::max(r.left, 0), top = std::max(r.top, 0);
        const int right = std::min(r.right, surfaceWidth), bottom = std::min(r.bottom, surfaceHeight);
        if (right <= left || bottom <= top) continue;
        putWindowRect(pixels.data(), surfaceWidth, left, top, right - left, bottom - top,
                      static_cast<int>(alphaLevel), keyed, static_cast<int>(key));
    }
}

void Window::updateAll() {
    const Rect all{0, 0, surfaceWidth, surfaceHeight};
    update(&all, 1);
}

bool Window::setShapeFromKey(std::uint32_t keyRgb) {
    key = keyRgb & 0xffffff;
    keyed = true;
    updateAll();
    return true;
}

void Window::refreshShape() {}

bool Window::setOpacity(float opacity) {
    alphaLevel = static_cast<std::uint32_t>(opacity * 255.0f + 0.5f);
    updateAll();
    return true;
}

void Window::setIcon(const std::uint32_t*, int, int) {}

bool Window::leftButtonHeld(int& screenX, int& screenY) {
    return pointerHeld(&screenX, &screenY) != 0;
}

void Window::pointerInWindow(int& x, int& y) const {
    int pageX = 0, pageY = 0;
    pointerHeld(&pageX, &pageY);
    x = pageX - placeX, y = pageY - placeY;
}

} // namespace platform

// An event from the page's listeners: 0 key (code, repeat), 1 wheel (distance), 2 left button
// down (x, y in the window), 7 media action (the action).
extern "C" EMSCRIPTEN_KEEPALIVE void glasswingWebPost(int type, int a, int b, int) {
    using platform::MessageType;
    platform::Message message;
    switch (type) {
    case 0:
        message.type = MessageType::KeyDown, message.key = a, message.repeat = b != 0;
        break;
    case 1:
        message.type = MessageType::Wheel, message.wheelDistance = a;
        break;
    case 2:
        message.type = MessageType::LeftButtonDown, message.x = a, message.y = b;
        break;
    case 7:
        platform::Window::postMediaAction(static_cast<platform::MediaAction>(a));
        return;
    default:
        return;
    }
    platform::posted.push_back(message);
}
