// Drawing only where the canvas is shown: the window shows three strips of the canvas and no
// other pixel of it, so a solid that moves every frame need not be filled anywhere else.
//
// `drawWithin` projects a box around the solid (its object coordinates under the current
// matrices and viewport) onto the canvas and sends the solid once for each shown rectangle that
// box reaches, with the scissor set to their overlap; the software rasteriser then neither sets
// up nor fills what lies outside. Inside the rectangles every pixel is what one unclipped draw
// gives (the rectangles do not overlap, and a scissor leaves the pixels it keeps as they are);
// outside them the canvas keeps what it had. Where any corner of the box lies behind the eye the
// projection says nothing, and the solid is sent once, unclipped.
// Thread rule: the thread on which the renderer's context is current.
#pragma once

#include <functional>

namespace render {

// A rectangle of the canvas in window coordinates: x to the right and y up from the bottom-left
// corner, as glScissor takes them.
struct CanvasRect {
    int x, y, width, height;
};

// The box's corners are `low` and `high` (object coordinates); `send` sends the solid as it
// stands (any step of its own is taken before, once). `prepare`, where given, first runs once
// for each rectangle the sends may change (each whole shown rectangle before an unclipped send),
// all before the first send. Leaves the scissor test off.
void drawWithin(const float low[3], const float high[3], const CanvasRect* shown, int shownCount,
                const std::function<void()>& send,
                const std::function<void(const CanvasRect&)>& prepare = {});

} // namespace render
