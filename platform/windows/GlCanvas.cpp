// The GL canvas on Windows: WGL rendering into a DIB section, a device-independent bitmap in
// memory, so no window is needed. The DIB is 32 bits a pixel: under Wine (Mesa's software
// renderer behind it) a 24-bit DIB renders textured pixels garbled, a 32-bit one correctly, and
// glReadPixels(GL_BGR_EXT) then packs the pixels into the 24-bit bottom-up canvas bitmap as on
// every system (GlCanvasBitmap.cpp). The pixel format asks for 24-bit colour and the depth bits
// of GlPixelFormat; generic formats offer 32 or fewer, and `depthBits` says what was granted.
// GlCanvas's three handles hold, here: `display` the memory device context, `config` the DIB
// section selected into it, `surface` the same DIB once a pixel format is set (the sign, as on
// Linux, that a context can render).
// Thread rule and limits as in GlCanvas.h.
#include "platform/GlCanvas.h"

#include <windows.h>

#include <GL/gl.h>

namespace platform {
namespace {

HDC memoryDc(void* display) {
    return static_cast<HDC>(display);
}

// A DIB section of the bitmap's size, 32 bits a pixel, selected into a new memory DC.
bool makeDib(int width, int height, void*& display, void*& config) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // bottom-up, as GL counts rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return false;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib == nullptr) {
        DeleteDC(dc);
        return false;
    }
    SelectObject(dc, dib);
    display = dc;
    config = dib;
    return true;
}

} // namespace

// The system's OpenGL chooses its own threads.
void GlCanvas::chooseRasteriserThreads() {}

GlCanvas::~GlCanvas() {
    if (display == nullptr) return;
    wglMakeCurrent(nullptr, nullptr);
    DeleteDC(memoryDc(display));
    if (config != nullptr) DeleteObject(static_cast<HBITMAP>(config));
}

int GlCanvas::choosePixelFormat(const GlPixelFormat& format) {
    if (display == nullptr && !makeDib(bitmapWidth, bitmapHeight, display, config)) return 0;
    PIXELFORMATDESCRIPTOR want{};
    want.nSize = sizeof want;
    want.nVersion = 1;
    want.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_SUPPORT_GDI;
    want.iPixelType = PFD_TYPE_RGBA;
    want.cColorBits = static_cast<BYTE>(format.colourBits);
    want.cDepthBits = static_cast<BYTE>(format.depthBits);
    want.iLayerType = PFD_MAIN_PLANE;
    int index = ChoosePixelFormat(memoryDc(display), &want);
    PIXELFORMATDESCRIPTOR got{};
    if (index != 0 && DescribePixelFormat(memoryDc(display), index, sizeof got, &got) != 0)
        chosenDepthBits = got.cDepthBits;
    return index;
}

bool GlCanvas::setPixelFormat(int index) {
    if (index == 0 || display == nullptr) return false;
    PIXELFORMATDESCRIPTOR described{};
    DescribePixelFormat(memoryDc(display), index, sizeof described, &described);
    if (!SetPixelFormat(memoryDc(display), index, &described)) return false;
    surface = config;
    return true;
}

void* GlCanvas::createContext() {
    if (surface == nullptr) return nullptr;
    return wglCreateContext(memoryDc(display));
}

bool GlCanvas::makeCurrent(void* context) {
    if (display == nullptr) return false;
    const bool done = context == nullptr
                          ? wglMakeCurrent(nullptr, nullptr) != FALSE
                          : wglMakeCurrent(memoryDc(display), static_cast<HGLRC>(context)) != FALSE;
    if (done) current = context;
    return done;
}

void* GlCanvas::procAddress(const char* name) {
    return reinterpret_cast<void*>(wglGetProcAddress(name));
}

bool GlCanvas::hasCurrentContext() {
    return wglGetCurrentContext() != nullptr;
}

void GlCanvas::deleteContext(void* context) {
    if (context == nullptr) return;
    wglDeleteContext(static_cast<HGLRC>(context));
    if (context == current) current = nullptr;
}

// Rows are read bottom-up only here (no top-down packing extension is counted on): the caller
// goes through the bitmap.
bool GlCanvas::readBackInto(int, int, int, int, std::uint32_t*, int) {
    return false;
}

} // namespace platform
