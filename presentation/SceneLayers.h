// The scene's layers: the part of a frame that stays the same from one frame to the next is drawn
// once and put back on later frames, so that a frame's work follows what changes.
//
// The first two gears stand still between selections (they turn only after one, for ten
// frames), and the rows over them (the titles and the description) change only with the list and
// with the wave, whose 17 phases repeat every 17 frames and hold while paused. Once both gears
// are at rest, the canvas after the clear, those two gears and the rows, colour and depth, is
// kept in the layer buffers, one layer a phase; later frames with a kept phase put it back with
// a memory copy of the three strips the window shows (the depth only where the third gear is
// filled, the one draw that tests it) and draw only what moves on top (the third gear, filled
// only within those strips, the pause label, the scroller), in the same order and
// with the same fixed-function drawing as ever (drawGears, drawRowLayer, the overlay). Outside
// the strips such a frame leaves the canvas as it was: no one sees it. Every draw takes its
// vertices from arrays of its own, so its pixels do not depend on what was drawn before it (see
// render/Gear.h). When either gear or the list moves, the layers are forgotten and each phase is
// drawn whole once more and kept anew. The depth is kept with the colour: the third gear turns
// partly behind the other two.
// From the first frame on, the scene is drawn into the layer buffers (render/LayerBuffers), which
// give the same pixels as the canvas's own buffer. Where the driver cannot make them, and with
// `reuseLayers` off (the slow path, for tests and benchmarks), every layer is drawn every frame into the
// canvas's buffer; the picture is the same. Thread rule: user-interface thread only; the renderer's context
// is current on it. Limits: the drawing buffer and up to 17 kept layers, each 468 x 152 x 4 bytes (285 KB),
// and two depth buffers: about 5.7 MB once every phase has been kept.
#pragma once

#include "presentation/SceneDrawing.h"
#include "render/LayerBuffers.h"
#include "tables/SceneTable.h"
#include "tables/WindowTable.h"

#include <array>
#include <iterator>

namespace presentation {

class SceneLayers {
  public:
    // Clears the canvas and draws the three gears with the rows between the second and the third,
    // from the phase's kept layer where it holds the first two gears and the rows.
    void drawBackground(SceneGl& gl, const SceneView& view);

    // The rows' texts changed (another disk): no kept layer holds them.
    void forgetKept();

    // Off: the slow path, every layer drawn every frame.
    bool reuseLayers = true;

  private:
    bool sameAsKept(const SceneView& view) const;
    void forgetKeptIfChanged(const SceneView& view);
    bool layersAvailable();

    // What the kept layers show besides the wave phase: the angles the first two gears stood at
    // and where the list stood. A layer a phase, kept or not yet.
    float angles[2] = {0, 0};
    float listPosition = -1;
    bool noTracks = false;
    std::array<bool, tables::textPhaseCount> kept{};
    bool buffersTried = false;
    render::LayerBuffers buffers;
    // The canvas's strips that the window shows, where a frame from a kept layer is drawn.
    std::array<render::CanvasRect, std::size(tables::strips)> shown{};
};

} // namespace presentation
