/*
 * Builds the full scene on an off-screen canvas, draws frames of it and hands the pixels back as
 * plain integers. The constructor resets the shared presentation state before setupScene; pixel()
 * and pixels() then read whatever the last render() copied back, so render() has to come first.
 */
#include "tests/support/SceneRig.h"

#include "audio/TrackPlayer.h"
#include "audio/TrackSwitcher.h"
#include "presentation/FrameTick.h"
#include "presentation/Playlist.h"
#include "presentation/Scene.h"
#include "presentation/Scroller.h"
#include "render/Gear.h"

using namespace audio;
using namespace presentation;
using namespace render;

namespace testsupport {

SceneRig::SceneRig() {
    resetPlaylist();
    resetScroller();
    resetFrameTick();
    resetPlayer();
    resetGears();
    canvas.createBitmap(width, height);
    canvas.setPixelFormat(canvas.choosePixelFormat({24, 32}));
    setupScene(RenderTarget{&dc, &context, &width, &height}, nullptr);
    audio::trackSwitcher.waitUntilIdle(); // the first track is open, as after start-up
}

SceneRig::~SceneRig() {
    releaseScene();
}

void SceneRig::render() {
    drawScene();
    canvas.readBack(0, 0, width, height);
}

std::uint32_t SceneRig::pixel(int x, int y) const {
    // Rows are stored bottom-up with three bytes a pixel, blue first, and no padding between rows
    // is allowed for: y = 0 reads row 151 of 152.
    const std::uint8_t* p = canvas.bits() + (static_cast<std::size_t>(height - 1 - y) * width + x) * 3;
    return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

std::vector<std::uint32_t> SceneRig::pixels() const {
    std::vector<std::uint32_t> out;
    out.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.push_back(pixel(x, y));
    return out;
}

} // namespace testsupport
