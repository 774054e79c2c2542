#include "presentation/SceneLayers.h"

#include "presentation/FrameTick.h"
#include "presentation/Playlist.h"
#include "presentation/Scene.h"
#include "render/Gear.h"
#include "render/LayerBuffers.h"
#include "tables/WindowTable.h"

#include <GL/gl.h>
#include <array>

namespace presentation {

bool reuseLayers = true;

namespace {

// What the kept layers show besides the wave phase: the angles the first two gears stood at and
// where the list stood. A layer a phase, kept or not yet.
struct RowLayers {
    float angles[2] = {0, 0};
    float listPosition = -1;
    std::array<bool, textPhaseCount> kept{};
    bool buffersTried = false;
    render::LayerBuffers buffers;
    // The canvas's strips that the window shows, where a frame from a kept layer is drawn.
    std::array<render::CanvasRect, std::size(tables::strips)> shown{};
};
RowLayers layers;

bool sameAsKept() {
    return render::gears[0].angle == layers.angles[0] && render::gears[1].angle == layers.angles[1] &&
           listPosition == layers.listPosition;
}

// Starts over when what the layers show has changed: none of them holds it.
void forgetKeptIfChanged() {
    if (sameAsKept()) return;
    layers.kept.fill(false);
    layers.angles[0] = render::gears[0].angle, layers.angles[1] = render::gears[1].angle;
    layers.listPosition = listPosition;
}

// Run between the second and the third gear.
void drawRowsAndKeep() {
    drawRowLayer();
    forgetKeptIfChanged();
    layers.kept[static_cast<std::size_t>(textPhase)] = layers.buffers.keep(textPhase);
}

// The layer buffers, made on the first frame that may use them: from then on the scene is drawn
// into them. Without them every frame is drawn whole.
bool layersAvailable() {
    if (!reuseLayers) return false;
    if (!layers.buffersTried) {
        layers.buffersTried = true;
        GLint viewport[4] = {0, 0, 0, 0}; // stays empty without a context: nothing is made
        glGetIntegerv(GL_VIEWPORT, viewport);
        layers.buffers.create(viewport[2], viewport[3], textPhaseCount);
        for (std::size_t i = 0; i < layers.shown.size(); ++i) {
            const tables::Strip& s = tables::strips[i];
            layers.shown[i] = {s.sourceX, viewport[3] - s.sourceY - s.height, s.width, s.height};
        }
    }
    return layers.buffers.ready();
}

// Only the third gear reads or writes depth on a frame from a kept layer, and only where it is
// filled: the depth is put back there alone (a few thousand pixels instead of the strips).
void putKeptDepth(const render::CanvasRect& part) {
    layers.buffers.putDepth(textPhase, part);
}

} // namespace

void drawBackground() {
    const bool available = layersAvailable();
    const bool resting = render::gears[0].atRest() && render::gears[1].atRest();
    const bool reuse =
        available && resting && sameAsKept() && layers.kept[static_cast<std::size_t>(textPhase)];
    const int shownCount = static_cast<int>(layers.shown.size());
    if (reuse)
        layers.buffers.put(textPhase, layers.shown.data(), shownCount);
    else
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    renderer->applyCamera();
    if (reuse)
        drawGears(2, nullptr, layers.shown.data(), shownCount, putKeptDepth);
    else
        drawGears(0, available && resting ? drawRowsAndKeep : drawRowLayer, nullptr, 0);
}

void forgetLayers() {
    layers = RowLayers{};
}

} // namespace presentation
