// The layer buffers: the framebuffer the scene is drawn into, and a kept copy of it, so that a
// part of a frame drawn once can be put back on later frames by a plain memory copy.
//
// Both are framebuffer objects of the canvas's size with 8-bit colour and a depth buffer of the
// canvas's own depth format, stored top row first like the canvas's window-system buffer
// (Mesa's top-down framebuffers). The orientation matters twice: the software rasteriser fills
// edge pixels as it does in the canvas's own buffer, so the picture does not change by a pixel,
// and a copy between two buffers of one orientation and format is a memory copy, where a copy to
// or from the bottom-up window-system buffer is drawn as a textured quad, pixel by pixel.
// Reading pixels back reads the drawing buffer, which stays bound.
// Where the driver lacks framebuffer objects, blits or top-down framebuffers, `create` says so
// and nothing changes: the scene is drawn into the canvas's buffer as ever, without layers.
// Thread rule: the thread on which the renderer's context is current.
// Limits: two colour and two depth buffers of the canvas's size (468 x 152: 285 KB each).
#pragma once

namespace render {

class LayerBuffers {
  public:
    // Makes the two buffers for the current context and binds the drawing buffer; false, with
    // nothing bound or left behind, where the driver cannot.
    bool create(int width, int height);
    bool ready() const { return drawing != 0; }
    // Copies the drawing buffer's colour and depth into the kept copy.
    void keep();
    // Copies the kept colour and depth back into the drawing buffer.
    void put();
    // Forgets the buffers without deleting them (their context is gone or going).
    void forget() { *this = LayerBuffers{}; }

  private:
    unsigned drawing = 0, kept = 0;
    int width = 0, height = 0;
};

} // namespace render
