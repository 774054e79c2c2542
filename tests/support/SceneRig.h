// The whole show on a real canvas, as start-up builds it: the playlist's test tracks
// (PlaylistTracks), an EGL canvas of the canvas size and setupScene, without a window (the
// frame's presentation then has nothing to copy into). The show is the rig's own: made afresh with
// it, dropped with it.
#pragma once

#include "disk/Disk.h"
#include "platform/GlCanvas.h"
#include "presentation/Show.h"
#include "presentation/ShowSound.h"
#include "tables/WindowTable.h"
#include "tests/support/PlaylistTracks.h"

#include <cstdint>
#include <vector>

namespace testsupport {

class SceneRig {
  public:
    SceneRig();
    // The same for `disk` in place of the built-in disk.
    explicit SceneRig(const disk::Disk& disk);
    SceneRig(const SceneRig&) = delete;
    SceneRig& operator=(const SceneRig&) = delete;

    // Draws the scene and reads the whole canvas back.
    void render();
    // The canvas pixel at (x, y), top-left origin: 0xRRGGBB.
    std::uint32_t pixel(int x, int y) const;
    // Every canvas pixel as 0xRRGGBB, row by row from the top.
    std::vector<std::uint32_t> pixels() const;

    PlaylistTracks tracks;
    int width = tables::canvasWidth, height = tables::canvasHeight;
    platform::GlCanvas canvas;
    platform::GlCanvas* dc = &canvas;
    void* context = nullptr;
    presentation::SwitcherSound sound{audio::trackSwitcher};
    presentation::Show show{sound};

  private:
    void setUp(const disk::Disk& disk);
};

} // namespace testsupport
