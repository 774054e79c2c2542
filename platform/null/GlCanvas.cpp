// The GL canvas of the null back end: the bitmap alone (GlCanvasBitmap.cpp), with no OpenGL
// context behind it. No pixel format is offered, so no context is made, and a read-back leaves
// the bitmap as it is.
// Thread rule: as GlCanvas.h.
#include "platform/GlCanvas.h"

namespace platform {

GlCanvas::~GlCanvas() = default;

void GlCanvas::chooseRasteriserThreads() {}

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

bool GlCanvas::readBackInto(int, int, int, int, std::uint32_t*, int) {
    return false;
}

} // namespace platform
