// The GL canvas of the null back end: the bitmap alone, with no OpenGL behind it. No pixel
// format is offered, so the scene is never set up; a read-back leaves the bitmap as it is.
// Thread rule: as GlCanvas.h.
#include "platform/GlCanvas.h"

namespace platform {

GlCanvas::~GlCanvas() = default;

void GlCanvas::chooseRasteriserThreads() {}

std::uint8_t* GlCanvas::createBitmap(int width, int height) {
    bitmapWidth = width;
    bitmapHeight = height;
    bitmap.assign(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height), 0);
    return bitmap.data();
}

int GlCanvas::choosePixelFormat(const GlPixelFormat&) {
    return 0;
}

bool GlCanvas::setPixelFormat(int) {
    return false;
}

void* GlCanvas::createContext() {
    return nullptr;
}

bool GlCanvas::makeCurrent(void*) {
    return false;
}

bool GlCanvas::hasCurrentContext() {
    return false;
}

void* GlCanvas::procAddress(const char*) {
    return nullptr;
}

void GlCanvas::deleteContext(void*) {}

void GlCanvas::readBack(int, int, int, int) {}

bool GlCanvas::readBackInto(int, int, int, int, std::uint32_t*, int) {
    return false;
}

} // namespace platform
