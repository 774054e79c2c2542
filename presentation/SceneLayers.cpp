#include "presentation/SceneLayers.h"

#include "presentation/Scene.h"
#include "render/Gear.h"

#include <GL/gl.h>
#include <cstdint>
#include <vector>

namespace presentation {

bool reuseLayers = true;

namespace {

// The canvas after the clear and the first two gears, and the angles those gears stood at.
struct RestingGears {
    bool kept = false;
    float angles[2] = {0, 0};
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // RGBA, bottom-up, as OpenGL reads and draws them
    std::vector<std::uint32_t> depth;  // the depth buffer, the same way
};
RestingGears layer;

bool restingAsKept() {
    return layer.kept && render::gears[0].angle == layer.angles[0] &&
           render::gears[1].angle == layer.angles[1];
}

void keepLayer() {
    GLint viewport[4] = {0, 0, 0, 0}; // stays empty without a context: nothing is kept
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return;
    layer.width = viewport[2], layer.height = viewport[3];
    const std::size_t size = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
    layer.pixels.resize(size);
    layer.depth.resize(size);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, layer.width, layer.height, GL_RGBA, GL_UNSIGNED_BYTE, layer.pixels.data());
    glReadPixels(0, 0, layer.width, layer.height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, layer.depth.data());
    layer.angles[0] = render::gears[0].angle, layer.angles[1] = render::gears[1].angle;
    layer.kept = true;
}

// Copies the kept colour and depth over the whole canvas as they are: no texture, light or blend
// touches them on the way, and the raster position is the canvas's lower left corner. Depth is
// written only where the depth test runs, so it runs, and always passes, while colour is masked.
void putLayer() {
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRasterPos2f(-1, -1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDrawPixels(layer.width, layer.height, GL_RGBA, GL_UNSIGNED_BYTE, layer.pixels.data());
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDrawPixels(layer.width, layer.height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, layer.depth.data());
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

} // namespace

void drawBackground() {
    const bool resting = render::gears[0].atRest() && render::gears[1].atRest();
    const bool reuse = reuseLayers && resting && restingAsKept();
    if (reuse)
        putLayer();
    else
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    renderer->applyCamera();
    if (reuse) {
        drawGears(2);
        return;
    }
    drawGears(0, reuseLayers && resting ? keepLayer : nullptr);
}

void forgetLayers() {
    layer = RestingGears{};
}

} // namespace presentation
