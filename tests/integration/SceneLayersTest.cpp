// The frame drawn from kept layers against the slow path that draws every layer every frame: the
// same 300 frames under the same scripted input (selections both ways, a slide caught midway, a
// pause and its resume, the end of a track) must show the same three strips, pixel for pixel.
// Many frames, not one: the software rasteriser's edge pixels can depend on the calls around them.
#include "tables/WindowTable.h"
#include "tests/integration/SceneFixture.h"

#include <optional>
#include <vector>

using namespace presentation;

namespace {

enum class Input { Down, Up, Space, TrackEnd };

struct ScriptStep {
    int frame;
    Input input;
};

// Long rests between most steps, so that the gears come to rest and the kept layer is used; a
// few steps follow each other closely, while the gears still turn.
constexpr ScriptStep script[] = {
    {30, Input::Down},      {70, Input::Down},   {73, Input::Down},  {110, Input::Up},
    {140, Input::Space},    {175, Input::Space}, {200, Input::Up},   {202, Input::Up},
    {230, Input::TrackEnd}, {262, Input::Space}, {270, Input::Down}, {285, Input::Space},
};
constexpr int frameCount = 300;

void give(Show& show, Input input) {
    switch (input) {
    case Input::Down:
        selectNext(show);
        break;
    case Input::Up:
        selectPrevious(show);
        break;
    case Input::Space:
        togglePause(show);
        break;
    case Input::TrackEnd:
        show.sound.setTrackEnded(true);
        break;
    }
}

// The three strips of every frame, each frame's pixels strip after strip, row by row.
std::vector<std::vector<std::uint32_t>> playScript(bool layered) {
    testsupport::SceneRig rig; // its own show: the choice goes with it
    rig.show.scene.layers.reuseLayers = layered;
    std::vector<std::vector<std::uint32_t>> frames;
    std::size_t next = 0;
    for (int frame = 0; frame < frameCount; ++frame) {
        for (; next < std::size(script) && script[next].frame == frame; ++next)
            give(rig.show, script[next].input);
        frameTick(rig.show);
        std::vector<std::uint32_t>& shown = frames.emplace_back();
        for (const tables::Strip& s : tables::strips) {
            rig.canvas.readBack(s.sourceX, s.sourceY, s.width, s.height);
            for (int y = s.sourceY; y < s.sourceY + s.height; ++y)
                for (int x = s.sourceX; x < s.sourceX + s.width; ++x) shown.push_back(rig.pixel(x, y));
        }
    }
    return frames;
}

TEST(SceneLayersTest, ThreeHundredFramesOfTheStripsEqualTheSlowPath) {
    const auto slow = playScript(false);
    const auto layered = playScript(true);
    ASSERT_EQ(slow.size(), layered.size());
    int differingFrames = 0;
    std::optional<std::size_t> first;
    long firstPixels = 0;
    for (std::size_t f = 0; f < slow.size(); ++f) {
        if (slow[f] == layered[f]) continue;
        ++differingFrames;
        if (first) continue;
        first = f;
        for (std::size_t i = 0; i < slow[f].size(); ++i) firstPixels += slow[f][i] != layered[f][i];
    }
    EXPECT_EQ(differingFrames, 0) << "the first differing frame is " << first.value_or(0) << ", in "
                                  << firstPixels << " pixels";
}

} // namespace
