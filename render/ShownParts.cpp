/*
 * Draws a solid only inside the shown rectangles that its box can touch. The box's eight corners
 * go through the current matrices and viewport to one bounding rectangle, and its overlap with
 * each shown rectangle becomes the scissor for one send. The matrices are read at the call, so
 * they must already be those the send draws with. The send may therefore run several times, or not
 * at all when nothing overlaps.
 */
#include "render/ShownParts.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>

namespace render {
namespace {

// The canvas rectangle the box projects into, a pixel wider on every side (a pixel whose centre a
// triangle covers lies inside the rectangle of its corners); false when a corner lies behind the
// eye.
bool projectedBounds(const float low[3], const float high[3], CanvasRect& bounds) {
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    double left = 1e9, bottom = 1e9, right = -1e9, top = -1e9;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the counter pick the high side in x, y and z: corner 5 is high x, low
        // y, high z.
        const double x = corner & 1 ? high[0] : low[0], y = corner & 2 ? high[1] : low[1],
                     z = corner & 4 ? high[2] : low[2];
        // The clip-space w of the corner: at or behind the eye the projection is meaningless.
        const double w =
            projection[3] * (modelview[0] * x + modelview[4] * y + modelview[8] * z + modelview[12]) +
            projection[7] * (modelview[1] * x + modelview[5] * y + modelview[9] * z + modelview[13]) +
            projection[11] * (modelview[2] * x + modelview[6] * y + modelview[10] * z + modelview[14]) +
            projection[15];
        GLdouble sx = 0, sy = 0, sz = 0;
        // A negative w would mirror the corner through the eye, and the rectangle would no longer
        // enclose the solid.
        if (w <= 0 || !gluProject(x, y, z, modelview, projection, viewport, &sx, &sy, &sz)) return false;
        left = std::min(left, sx), right = std::max(right, sx);
        bottom = std::min(bottom, sy), top = std::max(top, sy);
    }
    // With left 10.3 and right 20.6, x is 9 and the width 22 - 9 = 13, covering pixels 9 to 21.
    bounds.x = static_cast<int>(std::floor(left)) - 1;
    bounds.y = static_cast<int>(std::floor(bottom)) - 1;
    bounds.width = static_cast<int>(std::ceil(right)) + 1 - bounds.x;
    bounds.height = static_cast<int>(std::ceil(top)) + 1 - bounds.y;
    return true;
}

bool overlap(const CanvasRect& a, const CanvasRect& b, CanvasRect& both) {
    const int left = std::max(a.x, b.x), right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y, b.y), top = std::min(a.y + a.height, b.y + b.height);
    // Filled in even without an overlap, then with a zero or negative size, so it is for use only
    // on true. Rectangles that merely touch do not overlap.
    both = CanvasRect{left, bottom, right - left, top - bottom};
    return left < right && bottom < top;
}

} // namespace

void drawWithin(const float low[3], const float high[3], const CanvasRect* shown, int shownCount,
                const std::function<void()>& send, const std::function<void(const CanvasRect&)>& prepare) {
    CanvasRect bounds{};
    if (!projectedBounds(low, high, bounds)) {
        for (int i = 0; prepare && i < shownCount; ++i) prepare(shown[i]);
        send();
        return;
    }
    // A loop of its own: inside the sending loop, a later prepare would run under the previous
    // part's scissor.
    for (int i = 0; prepare && i < shownCount; ++i) {
        CanvasRect part{};
        if (overlap(bounds, shown[i], part)) prepare(part);
    }
    for (int i = 0; i < shownCount; ++i) {
        CanvasRect part{};
        if (!overlap(bounds, shown[i], part)) continue;
        glEnable(GL_SCISSOR_TEST);
        glScissor(part.x, part.y, part.width, part.height);
        send();
    }
    glDisable(GL_SCISSOR_TEST);
}

} // namespace render
