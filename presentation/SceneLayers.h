// The scene's layers: the part of a frame that stays the same from one frame to the next is drawn
// once and put back on later frames, so that a frame's work follows what changes.
//
// The first two gears stand still between selections (they turn only after one, for ten
// frames). Once both are at rest, the canvas after the clear and those two gears is kept; later
// frames put it back with one pixel copy and draw only what moves on top, in the same order and
// with the same fixed-function drawing as ever (drawGears, the overlay). The kept gears are
// still sent, with every face culled, so the stream of vertices stays the same (see drawGears). When either
// gear moves again, or its angle is not the one kept, the frame is drawn whole and the layer kept anew. The
// depth buffer is kept and put back with the colour: the third gear turns partly behind the other two.
// `reuseLayers` off draws every layer every frame (the slow path); the picture is the same.
// Thread rule: user-interface thread only; the renderer's context is current on it.
// Limits: the layer is the whole canvas's colour (468 x 152 x 4 bytes, 285 KB, as a texture) and
// the depth in the third gear's reach, kept once a selection.
#pragma once

namespace presentation {

extern bool reuseLayers;

// Clears the canvas and draws the three gears, from the kept layer where it holds the first two.
void drawBackground();
// Forgets the kept layer (a new renderer, a new context).
void forgetLayers();

} // namespace presentation
