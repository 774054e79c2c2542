// The canvas bitmap, alike on every system: made zero-filled, and filled by reading the rendered
// pixels back. The context and its drawing surface are the back ends' (linux/, windows/).
#include "platform/GlCanvas.h"

#include <GL/gl.h>

namespace platform {

std::uint8_t* GlCanvas::createBitmap(int width, int height) {
    bitmapWidth = width;
    bitmapHeight = height;
    bitmap.assign(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height), 0);
    return bitmap.data();
}

void GlCanvas::readBack(int x, int y, int width, int height) {
    if (surface == nullptr || current == nullptr) return;
    // Bottom-up rows: bitmap row r is GL row r, and the rectangle's lowest row is GL row
    // bitmapHeight - y - height.
    int glY = bitmapHeight - y - height;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, bitmapWidth);
    glReadPixels(x, glY, width, height, GL_BGR_EXT, GL_UNSIGNED_BYTE,
                 bitmap.data() + (static_cast<std::size_t>(glY) * bitmapWidth + x) * 3);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

} // namespace platform
