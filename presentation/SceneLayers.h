// The scene's layers: the part of a frame that stays the same from one frame to the next is drawn
// once and put back on later frames, so that a frame's work follows what changes.
//
// The first two gears stand still between selections (they turn only after one, for ten
// frames). Once both are at rest, the canvas after the clear and those two gears, colour and
// depth, is kept in the layer buffers; later frames put it back with one memory copy and draw
// only what moves on top, in the same order and with the same fixed-function drawing as ever
// (drawGears, the overlay). The kept gears are still sent, with every face culled, so the stream
// of vertices stays the same (see drawGears). When either gear moves again, or its angle is not
// the one kept, the frame is drawn whole and the layer kept anew. The depth is kept with the
// colour: the third gear turns partly behind the other two.
// From the first frame on, the scene is drawn into the layer buffers (render/LayerBuffers), which
// give the same pixels as the canvas's own buffer. Where the driver cannot make them, and with
// `reuseLayers` off (the slow path), every layer is drawn every frame into the canvas's buffer;
// the picture is the same.
// Thread rule: user-interface thread only; the renderer's context is current on it.
// Limits: the layer buffers, twice the canvas's colour and depth (468 x 152: 285 KB each).
#pragma once

namespace presentation {

extern bool reuseLayers;

// Clears the canvas and draws the three gears, from the kept layer where it holds the first two.
void drawBackground();
// Forgets the kept layer (a new renderer, a new context).
void forgetLayers();

} // namespace presentation
