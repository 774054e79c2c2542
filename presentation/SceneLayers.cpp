#include "presentation/SceneLayers.h"

#include "presentation/Scene.h"
#include "render/Gear.h"
#include "render/LayerBuffers.h"

#include <GL/gl.h>

namespace presentation {

bool reuseLayers = true;

namespace {

// The angles the first two gears stood at when the layer was kept, and the buffers that hold it.
struct RestingGears {
    bool kept = false;
    float angles[2] = {0, 0};
    bool buffersTried = false;
    render::LayerBuffers buffers;
};
RestingGears layer;

bool restingAsKept() {
    return layer.kept && render::gears[0].angle == layer.angles[0] &&
           render::gears[1].angle == layer.angles[1];
}

// Runs between the second and the third gear.
void keepLayer() {
    layer.buffers.keep();
    layer.angles[0] = render::gears[0].angle, layer.angles[1] = render::gears[1].angle;
    layer.kept = true;
}

// The layer buffers, made on the first frame that may use them: from then on the scene is drawn
// into them. Without them every frame is drawn whole.
bool layersAvailable() {
    if (!reuseLayers) return false;
    if (!layer.buffersTried) {
        layer.buffersTried = true;
        GLint viewport[4] = {0, 0, 0, 0}; // stays empty without a context: nothing is made
        glGetIntegerv(GL_VIEWPORT, viewport);
        layer.buffers.create(viewport[2], viewport[3]);
    }
    return layer.buffers.ready();
}

} // namespace

void drawBackground() {
    const bool layers = layersAvailable();
    const bool resting = render::gears[0].atRest() && render::gears[1].atRest();
    const bool reuse = layers && resting && restingAsKept();
    if (reuse)
        layer.buffers.put();
    else
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    renderer->applyCamera();
    if (reuse) {
        drawGears(2);
        return;
    }
    drawGears(0, layers && resting ? keepLayer : nullptr);
}

void forgetLayers() {
    layer = RestingGears{};
}

} // namespace presentation
