// The scene: the GL side of the show, made once at start-up and drawn into the canvas every frame.
//
// `create` makes the renderer on the canvas with its projection (15 degrees, planes at 1 and 50),
// sets the fixed state, paints and uploads the font, places the camera (at (-0.65, -6, -0.2)
// looking along +y, z up) and the light (`setupRenderer`), then paints and uploads the glow
// texture. drawScene draws the first two gears, then in the overlay the six titles (the selected
// one large and waving with a faint echo) and the selected track's description, then the third
// gear (which never reaches the rows), then in the overlay the pause label and the scroller; the
// layers that stay the same from frame to frame are kept (presentation/SceneLayers.h).
// The scene owns its renderer, camera, font and glow images and layers; dropping it releases the
// context. It draws what it is shown (SceneView) and calls nothing of the show.
// Thread rule: user-interface thread only; the renderer's context is current on it.
#pragma once

#include "font/Font.h"
#include "presentation/SceneDrawing.h"
#include "presentation/SceneLayers.h"
#include "render/GlRenderer.h"
#include "render/TextureImage.h"
#include "tables/FontTable.h"

#include <memory>

namespace presentation {

class Scene {
  public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void create(const render::RenderTarget& target);
    // The frame: the background (the gears and the rows, see SceneLayers.h) and the overlay over it.
    void drawScene(const SceneView& view);
    // Releases the renderer's context; the scene draws nothing after.
    void release();
    // Draws the texts in `font` from now on (a disk's own, or the built-in one): uploaded anew.
    void useFont(const render::Font& font);

    std::unique_ptr<render::GlRenderer> renderer;
    render::TextureImage fontImage{tables::fontImageWidth, tables::fontImageHeight, 8};
    std::unique_ptr<render::TextureImage> glowTexture;
    SceneLayers layers;

  private:
    SceneGl gl;
};

// The renderer's part of the set-up, in its order: the projection, the context on the canvas,
// the fixed state, the built-in font painted into `fontImage` and uploaded as the renderer's
// font texture, the camera and the light.
void setupRenderer(render::GlRenderer& renderer, render::TextureImage& fontImage);

} // namespace presentation
