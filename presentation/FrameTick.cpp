#include "presentation/FrameTick.h"

#include "tables/SceneTable.h"

namespace presentation {

void frameTick(Show& show) {
    takeSwitchOutcomes(show);
    if (show.sound.trackHasEnded()) {
        selectNext(show);
        show.sound.setTrackEnded(false);
    }
    show.scene.drawScene(show.sceneView());
    if (!show.selection.paused)
        show.textPhase = show.textPhase < tables::textPhaseCount - 1 ? show.textPhase + 1 : 0;
    show.scroller.advanceScroller();
    if (!isWholePosition(show.selection.listPosition)) {
        if (show.selection.movingForward)
            selectNext(show);
        else
            selectPrevious(show);
    }
    // Set 0.5 ahead every frame, the third gear never arrives: it turns 0.05 a frame, steadily.
    show.gears.followFrame();
}

} // namespace presentation
