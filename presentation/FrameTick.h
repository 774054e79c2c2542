// The frame tick: one frame of the musicdisk, called by the frame timer at most every 30.1 ms.
//
// It follows the end of a track to the next row, renders the scene into the canvas, moves every
// animation one step on (the wave of the titles unless paused, the scroller, a slide in progress,
// the third gear) and presents the frame in the window. Animation counts frames, never the clock.
// Thread rule: user-interface thread only.
#pragma once

#include <cstdint>

namespace presentation {

// 0 to 16: the titles' wave phase is textPhase x pi / 8.
extern int textPhase;
inline constexpr int textPhaseCount = 17;

void frameTick(std::int32_t total);

// The last step of every frame, handed in by the shell at start-up: the strips of the canvas into
// the window. Without one (tests, tools) a frame ends after the animation steps.
using PresentStep = void (*)();
extern PresentStep presentStep;

// Puts the wave phase back to 0 and forgets the present step (for tests).
void resetFrameTick();

} // namespace presentation
