// One frame of the scene as the musicdisk draws it: the production frame tick (the gears, from
// the kept layer while the first two rest, the titles, the description and three scroller layers
// in the overlay, every animation one step on) on a real canvas, then the read-back of the three
// strips into 32-bit rows as the window surface takes them.
//
//   bench/frame_bench
// For a repeatable instruction count, `--frames=N` renders warm-up frames (the first ones compile
// shaders; a whole wave cycle keeps a layer for every phase) and then N frames in
// `measuredFrames`, without the benchmark library; run it under callgrind counting only that
// function, and divide its total by N:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*measuredFrames*'
//            bench/frame_bench --frames=30
// `--every-layer` as a second argument draws every layer every frame (the slow path).
#include "presentation/FrameTick.h"
#include "tables/SceneTable.h"
#include "tables/WindowTable.h"
#include "tests/support/SceneRig.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Draws every layer every frame (the slow path) when set.
bool everyLayer = false;

void frame(testsupport::SceneRig& rig) {
    static std::vector<std::uint32_t> surface(tables::windowWidth * tables::windowHeight);
    presentation::frameTick(rig.show);
    for (const tables::Strip& s : tables::strips) {
        std::uint32_t* to = surface.data() + s.windowY * tables::windowWidth + s.windowX;
        if (!rig.canvas.readBackInto(s.sourceX, s.sourceY, s.width, s.height, to, tables::windowWidth))
            rig.canvas.readBack(s.sourceX, s.sourceY, s.width, s.height);
    }
}

testsupport::SceneRig& warmScene() {
    static testsupport::SceneRig rig;
    static bool warm = false;
    rig.show.scene.layers.reuseLayers = !everyLayer;
    for (int i = 0; i < 5 + tables::textPhaseCount && !warm; ++i) frame(rig);
    warm = true;
    return rig;
}

void fullFrame(benchmark::State& state) {
    testsupport::SceneRig& rig = warmScene();
    for (auto _ : state) frame(rig);
}

BENCHMARK(fullFrame)->Unit(benchmark::kMicrosecond);

// Kept out of line: callgrind counts exactly this function's frames.
[[gnu::noinline]] void measuredFrames(testsupport::SceneRig& rig, int count) {
    for (int i = 0; i < count; ++i) frame(rig);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[2], "--every-layer") == 0) everyLayer = true;
    if (argc >= 2 && std::strncmp(argv[1], "--frames=", 9) == 0) {
        testsupport::SceneRig& rig = warmScene();
        measuredFrames(rig, std::atoi(argv[1] + 9));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
