#include "presentation/SceneLayers.h"

#include <GL/gl.h>

namespace presentation {

bool SceneLayers::sameAsKept(const SceneView& view) const {
    return view.gears[0].angle == angles[0] && view.gears[1].angle == angles[1] &&
           view.selection.listPosition == listPosition && view.noTracks == noTracks;
}

// Starts over when what the layers show has changed: none of them holds it.
void SceneLayers::forgetKeptIfChanged(const SceneView& view) {
    if (sameAsKept(view)) return;
    kept.fill(false);
    angles[0] = view.gears[0].angle, angles[1] = view.gears[1].angle;
    listPosition = view.selection.listPosition;
    noTracks = view.noTracks;
}

void SceneLayers::forgetKept() {
    kept.fill(false);
}

// The layer buffers, made on the first frame that may use them: from then on the scene is drawn
// into them. Without them every frame is drawn whole.
bool SceneLayers::layersAvailable() {
    if (!reuseLayers) return false;
    if (!buffersTried) {
        buffersTried = true;
        GLint viewport[4] = {0, 0, 0, 0}; // stays empty without a context: nothing is made
        glGetIntegerv(GL_VIEWPORT, viewport);
        buffers.create(viewport[2], viewport[3], tables::textPhaseCount);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const tables::Strip& s = tables::strips[i];
            shown[i] = {s.sourceX, viewport[3] - s.sourceY - s.height, s.width, s.height};
        }
    }
    return buffers.ready();
}

void SceneLayers::drawBackground(SceneGl& gl, const SceneView& view) {
    const int phase = view.textPhase;
    const bool available = layersAvailable();
    const bool resting = view.gears[0].atRest() && view.gears[1].atRest();
    const bool reuse = available && resting && sameAsKept(view) && kept[static_cast<std::size_t>(phase)];
    const int shownCount = static_cast<int>(shown.size());
    if (reuse)
        buffers.put(phase, shown.data(), shownCount);
    else
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    gl.renderer->applyCamera();
    if (reuse) {
        // Only the third gear reads or writes depth on a frame from a kept layer, and only where
        // it is filled: the depth is put back there alone (a few thousand pixels instead of the
        // strips).
        drawGears(gl, view.gears, 2, {}, shown.data(), shownCount,
                  [this, phase](const render::CanvasRect& part) { buffers.putDepth(phase, part); });
        return;
    }
    // Between the second and the third gear.
    const auto rows = [&gl, &view] { drawRowLayer(gl, view); };
    const auto rowsAndKeep = [this, &gl, &view, phase] {
        drawRowLayer(gl, view);
        forgetKeptIfChanged(view);
        kept[static_cast<std::size_t>(phase)] = buffers.keep(phase);
    };
    if (available && resting)
        drawGears(gl, view.gears, 0, rowsAndKeep, nullptr, 0);
    else
        drawGears(gl, view.gears, 0, rows, nullptr, 0);
}

} // namespace presentation
