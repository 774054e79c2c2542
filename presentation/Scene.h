// The scene: built once at start-up, drawn into the canvas every frame.
//
// setupScene fills the playlist, creates the renderer on the canvas with its projection (15
// degrees, planes at 1 and 50), sets the fixed state, paints and uploads the font and the glow
// texture, places the camera (at (-0.65, -6, -0.2) looking along +y, z up) and the light, builds
// the scroller text, and opens the first track. drawScene draws the first two gears, then in the
// overlay the six titles (the selected one large and waving with a faint echo) and the selected
// track's description, then the third gear (which never reaches the rows), then in the overlay
// the pause label and the scroller.
// Thread rule: user-interface thread only; the renderer's context is current on it.
#pragma once

#include "render/GlRenderer.h"
#include "render/ShownParts.h"
#include "render/TextureImage.h"

namespace platform {
class Window;
}

namespace presentation {

extern render::TextureImage fontImage;
extern render::TextureImage* glowTexture;
extern render::GlRenderer* renderer;

void setupScene(const render::RenderTarget& target, platform::Window* window);
// The glow texture's pattern: a fill with concentric rings, repeated over the gears.
void paintGlow(render::TextureImage& glow);
// The camera of the scene, placed once at start-up.
render::Camera* newCamera();
// Releases the renderer's context and deletes the renderer, its camera and the glow image, so
// that setupScene can run again (for tests and tools).
void releaseScene();
// The frame: the background (the gears, see SceneLayers.h) and the overlay over it.
void drawScene();
// Draws the three gears at their places, from `firstDrawn` on (the ones before it stand where a
// kept layer shows them), and runs `beforeThird`, when given, after the second gear's place.
// With `shownCount` rectangles the gears drawn are filled only within them (render/ShownParts.h),
// and `beforeFill`, when given, first runs for each part of them a gear may change.
void drawGears(int firstDrawn, void (*beforeThird)(), const render::CanvasRect* shown, int shownCount,
               void (*beforeFill)(const render::CanvasRect&) = nullptr);
// The rows (titles and description) in the overlay, between the second and the third gear. The
// gears' texture and colour are set again after.
void drawRowLayer();

} // namespace presentation
