// The frame tick: one frame of the show, called by the frame timer at most every 30.1 ms.
//
// It follows the end of a track to the next row, renders the scene into the canvas, and moves
// every animation one step on (the wave of the titles unless paused, the scroller, a slide in
// progress, the third gear). Animation counts frames, never the clock. The shell then presents
// the frame in the window.
// Thread rule: user-interface thread only.
#pragma once

#include "presentation/Show.h"

namespace presentation {

void frameTick(Show& show);

} // namespace presentation
