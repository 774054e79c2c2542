// The frame's presentation: the three strips of the canvas copied into the window.
//
// presentFrame is the last step of every frame; copyStrips is its copy alone, into any surface
// of the window's size, for tools and tests that assemble the window without a display.
// Thread rule: user-interface thread only.
#pragma once

#include "app/SkinPictures.h"
#include "platform/GlCanvas.h"
#include "platform/Window.h"
#include "tables/WindowTable.h"

namespace app {

// Copies the list, the description and the scroller from the canvas into their places in the
// surface; true if a copied pixel has the key colour.
bool copyStrips(const platform::GlCanvas& canvas, const platform::Surface& surface);

// Whether the strip, as it stands in its place in the surface, holds a pixel of the key colour
// (the alpha byte aside).
bool stripHoldsKey(const tables::Strip& strip, const platform::Surface& surface);

// What the presentation remembers from one frame to the next.
struct PresentedFrames {
    bool firstFrame = true;   // the skin is still to be painted
    bool keyInStrips = false; // the last frame's strips brought the key colour
};

// The first frame paints the window's skin pictures first.
void presentFrame(platform::Window* window, platform::GlCanvas* canvas, const SkinPictures& skin,
                  PresentedFrames& presented);

} // namespace app
