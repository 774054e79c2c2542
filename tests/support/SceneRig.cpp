#include "tests/support/SceneRig.h"

#include "audio/TrackSwitcher.h"
#include "disk/BuiltInDisk.h"

namespace testsupport {

// The built-in disk is read once the test tracks are in place, in their folder.
SceneRig::SceneRig() {
    setUp(disk::builtInDisk(tracks.folder()));
}

SceneRig::SceneRig(const disk::Disk& disk) {
    setUp(disk);
}

void SceneRig::setUp(const disk::Disk& disk) {
    canvas.createBitmap(width, height);
    canvas.setPixelFormat(canvas.choosePixelFormat({}));
    presentation::setupScene(show, render::RenderTarget{&dc, &context, &width, &height}, disk);
    audio::trackSwitcher.waitUntilIdle(); // the first track is open, as after start-up
}

void SceneRig::render() {
    show.scene.drawScene(show.sceneView());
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
