// The layer buffers: the framebuffer the scene is drawn into, and kept copies of it in numbered
// slots, so that a part of a frame drawn once can be put back on later frames by a plain memory
// copy.
//
// All are framebuffer objects of the canvas's size with 8-bit colour, stored blue first like the
// window surface's pixels (so reading a strip back is a copy of rows, not a conversion), and a
// depth buffer of the canvas's own depth format, stored top row first like the canvas's
// window-system buffer
// (Mesa's top-down framebuffers). The orientation matters twice: the software rasteriser fills
// edge pixels as it does in the canvas's own buffer, so the picture does not change by a pixel,
// and a copy between two buffers of one orientation and format is a memory copy, where a copy to
// or from the bottom-up window-system buffer is drawn as a textured quad, pixel by pixel.
// Reading pixels back reads the drawing buffer, which stays bound.
// Where the driver lacks framebuffer objects, blits or top-down framebuffers, `create` says so
// and nothing changes: the scene is drawn into the canvas's buffer as ever, without layers.
// Thread rule: the thread on which the renderer's context is current.
// Limits: a colour buffer for the drawing and for each slot kept, a depth buffer for the drawing
// and one that all slots share (their depth is the same), each of the canvas's size (468 x 152:
// 285 KB); a slot's buffer is made the first time it is kept.
#pragma once

#include "render/ShownParts.h"

#include <memory>
#include <vector>

namespace render {

struct FramebufferCalls;

class LayerBuffers {
  public:
    // Makes the drawing buffer for the current context and binds it, with room for `slots`
    // kept copies; false, with nothing bound or left behind, where the driver cannot.
    bool create(int width, int height, int slots);
    bool ready() const { return drawing != 0; }
    // Copies the drawing buffer's colour and depth into the slot; false when its buffer cannot
    // be made (the slot then holds nothing).
    bool keep(int slot);
    // Copies the slot's colour back into the drawing buffer within the rectangles given, and its
    // depth within one rectangle (the rest of the drawing buffer keeps what it had).
    void put(int slot, const CanvasRect* rects, int count);
    void putDepth(int slot, const CanvasRect& rect);
    // Forgets the buffers without deleting them (their context is gone or going).
    void forget() { *this = LayerBuffers{}; }

  private:
    unsigned drawing = 0;
    unsigned keptDepth = 0;     // the depth buffer the slots share, made with the first
    std::vector<unsigned> kept; // a framebuffer a slot, 0 until first kept
    unsigned depthStorage = 0, depthAttachment = 0;
    int width = 0, height = 0;
    // The framebuffer calls of the context the buffers were made in.
    std::shared_ptr<const FramebufferCalls> calls;
};

} // namespace render
