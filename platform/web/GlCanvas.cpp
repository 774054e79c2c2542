// The GL canvas in the browser: a WebGL 1 context on a canvas element of the page that is never
// shown (#glasswing-gl, made here at the canvas size), under Emscripten's fixed-function
// emulation, read back after each frame as the desktop reads its offscreen buffer.
//
// WebGL reads back only RGBA bytes, bottom-up: `readBackInto` turns them into the window's
// 32-bit rows top-down itself, so it always succeeds. The context keeps no drawing buffer
// between frames it does not need (the frame is read back before the browser composites), has
// a 24-bit depth buffer (WebGL's depth: at least 16 bits, 24 on every driver measured), no
// antialiasing and no alpha. Thread rule: the page's one thread.
#include "platform/GlCanvas.h"

#include <GL/gl.h>
#include <emscripten.h>
#include <emscripten/html5.h>

// The script inside EM_JS is JavaScript, which clang-format would break.
// clang-format off
namespace platform {
namespace {

constexpr const char* glCanvasSelector = "#glasswing-gl";

EM_JS(void, makeGlCanvasElement, (int width, int height), {
    let canvas = document.getElementById('glasswing-gl');
    if (!canvas) {
        canvas = document.createElement('canvas');
        canvas.id = 'glasswing-gl';
        canvas.style.display = 'none';
        document.body.appendChild(canvas);
    }
    canvas.width = width;
    canvas.height = height;
});

// Sets up Emscripten's fixed-function emulation on the current context (glasswing.js).
extern "C" void glasswingStartGlEmulation();

bool emulationStarted = false; // the page's one context

// RGBA rows read back, reused from frame to frame.
std::vector<std::uint8_t> rgbaRows;

} // namespace

GlCanvas::~GlCanvas() = default;

void GlCanvas::chooseRasteriserThreads() {}

int GlCanvas::choosePixelFormat(const GlPixelFormat& format) {
    chosenDepthBits = format.depthBits > 24 ? 24 : format.depthBits;
    for (int channel = 0; channel < 3; ++channel) chosenColourBits[channel] = 8;
    chosenColourBits[3] = 0;
    return 1;
}

bool GlCanvas::setPixelFormat(int index) {
    if (index != 1) return false;
    makeGlCanvasElement(bitmapWidth, bitmapHeight);
    surface = this;
    return true;
}

void* GlCanvas::createContext() {
    if (surface == nullptr) return nullptr;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.preserveDrawingBuffer = false;
    attributes.majorVersion = 1;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(glCanvasSelector, &attributes);
    if (handle <= 0) return nullptr;
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(handle));
}

bool GlCanvas::makeCurrent(void* context) {
    auto handle = static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(context));
    if (emscripten_webgl_make_context_current(handle) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    if (context != nullptr && !emulationStarted) {
        glasswingStartGlEmulation();
        emulationStarted = true;
    }
    current = context;
    return true;
}

void* GlCanvas::procAddress(const char*) {
    // No framebuffer objects or blits: WebGL 1 under the emulation draws every layer directly.
    return nullptr;
}

bool GlCanvas::hasCurrentContext() {
    return emscripten_webgl_get_current_context() > 0;
}

void GlCanvas::deleteContext(void* context) {
    auto handle = static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(context));
    if (context == current) current = nullptr;
    emscripten_webgl_destroy_context(handle);
}

bool GlCanvas::readBackInto(int x, int y, int width, int height, std::uint32_t* to, int pitch) {
    if (current == nullptr) return true;
    rgbaRows.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, bitmapHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgbaRows.data());
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* from = rgbaRows.data() + static_cast<std::size_t>(height - 1 - row) * width * 4;
        std::uint32_t* into = to + static_cast<std::ptrdiff_t>(row) * pitch;
        for (int column = 0; column < width; ++column, from += 4)
            into[column] = std::uint32_t{from[0]} << 16 | std::uint32_t{from[1]} << 8 | from[2];
    }
    return true;
}

} // namespace platform
