#include "presentation/SceneLayers.h"

#include "presentation/Scene.h"
#include "render/Gear.h"
#include "tables/Scene.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace presentation {

bool reuseLayers = true;

namespace {

// Where the third gear can draw in the canvas, in canvas pixels from the lower left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The canvas after the clear and the first two gears, the angles those gears stood at, and the
// depth under the third gear's reach.
struct RestingGears {
    bool kept = false;
    float angles[2] = {0, 0};
    int width = 0, height = 0;
    GLuint colour = 0; // a texture of the canvas's size; made once, refilled at each keeping
    PixelRect reach;
    std::vector<std::uint32_t> depth; // the depth buffer inside `reach`, rows bottom-up
};
RestingGears layer;

bool restingAsKept() {
    return layer.kept && render::gears[0].angle == layer.angles[0] &&
           render::gears[1].angle == layer.angles[1];
}

// The canvas rectangle that holds every pixel the third gear can cover at any angle, from the
// current transformation (the gear's own): the corners of the box around its turning teeth
// (radius to the tips, its width along its axis) projected, with a pixel of margin each side.
PixelRect thirdGearReach(const GLint (&viewport)[4]) {
    const tables::GearPlacement& g = tables::gearPlacements[2];
    const double r = g.outerRadius + g.toothDepth / 2, half = g.width / 2;
    GLdouble model[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    double left = viewport[2], bottom = viewport[3], right = 0, top = 0;
    for (double x : {-r, r})
        for (double y : {-r, r})
            for (double z : {-half, half}) {
                GLdouble wx = 0, wy = 0, wz = 0;
                gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
                left = std::min(left, wx), right = std::max(right, wx);
                bottom = std::min(bottom, wy), top = std::max(top, wy);
            }
    PixelRect reach;
    reach.x = std::clamp(static_cast<int>(std::floor(left)) - 1, 0, static_cast<int>(viewport[2]));
    reach.y = std::clamp(static_cast<int>(std::floor(bottom)) - 1, 0, static_cast<int>(viewport[3]));
    reach.width =
        std::clamp(static_cast<int>(std::ceil(right)) + 1, reach.x, static_cast<int>(viewport[2])) - reach.x;
    reach.height =
        std::clamp(static_cast<int>(std::ceil(top)) + 1, reach.y, static_cast<int>(viewport[3])) - reach.y;
    return reach;
}

// Runs between the second and the third gear, with the third gear's transformation current.
void keepLayer() {
    GLint viewport[4] = {0, 0, 0, 0}; // stays empty without a context: nothing is kept
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return;
    layer.width = viewport[2], layer.height = viewport[3];
    glPushAttrib(GL_TEXTURE_BIT);
    if (layer.colour == 0) glGenTextures(1, &layer.colour);
    glBindTexture(GL_TEXTURE_2D, layer.colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, layer.width, layer.height, 0);
    glPopAttrib();
    layer.reach = thirdGearReach(viewport);
    layer.depth.resize(static_cast<std::size_t>(layer.reach.width) *
                       static_cast<std::size_t>(layer.reach.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(layer.reach.x, layer.reach.y, layer.reach.width, layer.reach.height, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, layer.depth.data());
    layer.angles[0] = render::gears[0].angle, layer.angles[1] = render::gears[1].angle;
    layer.kept = true;
}

// Puts the kept colour back over the whole canvas as it is (one texel a pixel, replacing, no
// light or blend), then the kept depth inside the third gear's reach and cleared depth elsewhere:
// only the third gear tests depth on top of the layer. The quad goes as a vertex array, outside
// the immediate-mode stream. Depth is written only where the depth test runs, so it runs, and
// always passes, while colour is masked.
void putLayer() {
    const GLfloat w = static_cast<GLfloat>(layer.width), h = static_cast<GLfloat>(layer.height);
    const GLfloat corners[] = {0, 0, w, 0, w, h, 0, h};
    const GLfloat texels[] = {0, 0, 1, 0, 1, 1, 0, 1};
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, layer.colour);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, texels);
    glDrawArrays(GL_QUADS, 0, 4);
    glDisable(GL_TEXTURE_2D); // a texture would colour the depth pixels' fragments too
    glClear(GL_DEPTH_BUFFER_BIT);
    if (!layer.depth.empty()) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glRasterPos2i(layer.reach.x, layer.reach.y);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glDrawPixels(layer.reach.width, layer.reach.height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     layer.depth.data());
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopClientAttrib();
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
