/*
 * Runs one frame in a fixed order: switch results and a finished track first, then drawing,
 * animation steps and the present step.
 */
#include "presentation/FrameTick.h"

#include "audio/TrackPlayer.h"
#include "presentation/Playlist.h"
#include "presentation/Scene.h"
#include "presentation/Scroller.h"
#include "render/Gear.h"

namespace presentation {

int textPhase = 0;
PresentStep presentStep = nullptr;

void resetFrameTick() {
    textPhase = 0;
    presentStep = nullptr;
}

void frameTick(std::int32_t) {
    takeSwitchOutcomes();
    if (trackHasEnded()) {
        selectNext();
        // Cleared so that one ending starts one slide, not another step here every tick.
        audio::trackFinished = false;
    }
    drawScene();
    if (!paused) textPhase = textPhase < textPhaseCount - 1 ? textPhase + 1 : 0;
    advanceScroller();
    // A call moves a quarter row, so a slide begun earlier continues here, one step a frame.
    if (!isWholePosition(listPosition)) {
        if (movingForward)
            selectNext();
        else
            selectPrevious();
    }
    // Set 0.5 ahead every frame, the third gear never arrives: it turns 0.05 a frame, steadily.
    render::gears[2].rotateBy(0.5f);
    if (presentStep != nullptr) presentStep();
}

} // namespace presentation
