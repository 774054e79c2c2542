// The scene's drawing steps: the gears at their places and the rows of the list (the titles and
// the selected track's description) in the overlay, from what the show holds.
//
// Each gear stands tilted about the same axis at its place (tables/SceneTable.h); the rows lay
// the list out from the list position: the selected title large and waving with a faint echo at
// (300, 72), the others small at x 340, one row every 10 pixels, and the description of the row
// the list stands on (or slides from) at (5, 47), sliding 30 pixels a row.
// Thread rule: user-interface thread only; the renderer's context is current on it.
#pragma once

#include "presentation/Gears.h"
#include "presentation/Playlist.h"
#include "presentation/Scroller.h"
#include "presentation/Selection.h"
#include "render/GlRenderer.h"
#include "render/ShownParts.h"
#include "render/TextureImage.h"

#include <cstdint>
#include <functional>

namespace presentation {

// What a frame is drawn from: the show's state, lent to the scene for the frame. Drawing a gear
// eases it one step.
struct SceneView {
    const Playlist& playlist;
    const Selection& selection;
    int textPhase;
    const Scroller& scroller;
    Gears& gears;
    bool noTracks; // no track can be played: the description strip says so
};

// The scene's GL objects as the drawing steps use them.
struct SceneGl {
    render::GlRenderer* renderer = nullptr;
    std::uint32_t glowTexture = 0;
    // The colour the rows leave behind, which the pause label takes.
    float rowsColour[4] = {1, 1, 1, 1};
};

// The glow texture's pattern: a fill with concentric rings, repeated over the gears.
void paintGlow(render::TextureImage& glow);
// The camera of the scene, placed once at start-up.
render::Camera sceneCamera();

// Draws the three gears at their places, from `firstDrawn` on (the ones before it stand where a
// kept layer shows them), and runs `beforeThird`, when given, after the second gear's place.
// With `shownCount` rectangles the gears drawn are filled only within them (render/ShownParts.h),
// and `beforeFill`, when given, first runs for each part of them a gear may change.
void drawGears(const SceneGl& gl, Gears& gears, int firstDrawn, const std::function<void()>& beforeThird,
               const render::CanvasRect* shown, int shownCount,
               const std::function<void(const render::CanvasRect&)>& beforeFill = {});
// The rows in the overlay, between the second and the third gear. The gears' texture and colour
// are set again after; the colour the rows left is kept in `gl.rowsColour`.
void drawRowLayer(SceneGl& gl, const SceneView& view);

} // namespace presentation
