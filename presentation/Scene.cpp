/*
 * Makes the GL side of the show and draws each frame with it. create must come before drawScene,
 * which uses the renderer unchecked; release and useFont do nothing without one. SceneGl only
 * borrows the renderer's pointer, so release clears it along with the owner.
 */
#include "presentation/Scene.h"

#include "font/BitmapFont.h"
#include "tables/FontTable.h"
#include "tables/SceneTable.h"

#include <GL/gl.h>

namespace presentation {

void setupRenderer(render::GlRenderer& renderer, render::TextureImage& fontImage) {
    renderer.projection.fieldOfView = tables::fieldOfView;
    renderer.projection.nearPlane = tables::nearPlane;
    renderer.projection.farPlane = tables::farPlane;
    renderer.createContext();
    renderer.initState();

    fontImage.width = tables::fontImageWidth;
    fontImage.height = tables::fontImageHeight;
    fontImage.pixels = render::builtInFont().pixels;
    fontImage.bitsPerPixel = 0; // the alpha-only path: text takes its colour from glColor
    renderer.uploadTexture(fontImage, false);
    renderer.fontTexture = fontImage.textureName;
    renderer.fontKind = render::FontKind::builtIn;

    renderer.camera = sceneCamera();
    renderer.applyCamera();
    render::setupLight();
}

Scene::~Scene() {
    release();
}

void Scene::create(const render::RenderTarget& target) {
    renderer = std::make_unique<render::GlRenderer>(target);
    setupRenderer(*renderer, fontImage);
    glowTexture = std::make_unique<render::TextureImage>(tables::glowSize, tables::glowSize, 32);
    paintGlow(*glowTexture);
    renderer->uploadTexture(*glowTexture, true);
    gl.renderer = renderer.get();
    gl.glowTexture = glowTexture->textureName;
}

void Scene::release() {
    // Lets the destructor follow an explicit release: the renderer is already null then.
    if (renderer == nullptr) return;
    renderer->release();
    renderer.reset();
    gl.renderer = nullptr;
}

void Scene::useFont(const render::Font& font) {
    // The same kind with the same pixels needs no upload. Without a renderer the font is dropped,
    // so create must come first.
    if (renderer == nullptr || (renderer->fontKind == font.kind && fontImage.pixels == font.pixels)) return;
    fontImage.pixels = font.pixels;
    const GLuint previous = fontImage.textureName;
    glDeleteTextures(1, &previous);
    renderer->uploadTexture(fontImage, false);
    renderer->fontTexture = fontImage.textureName;
    renderer->fontKind = font.kind;
    // The kept layers hold rows drawn with the old glyphs, and sameAsKept does not look at the
    // font.
    layers.forgetKept();
}

void Scene::drawScene(const SceneView& view) {
    layers.drawBackground(gl, view);
    renderer->beginOverlay();
    glBindTexture(GL_TEXTURE_2D, renderer->fontTexture);
    // A frame from a kept layer draws no rows, so the colour comes from the last time they were
    // drawn, not from the current GL state.
    glColor4fv(gl.rowsColour);
    if (view.selection.paused) renderer->drawText(300, 130, 8, "Pause...");
    view.scroller.drawScroller(*renderer);
    renderer->endOverlay();
    glFlush();
}

} // namespace presentation
