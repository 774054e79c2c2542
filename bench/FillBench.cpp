// Decoding throughput of the player's fill function against a plain ov_read loop over the same
// built-in track: the fill function adds the decoder interface, the zeroing of each block and the
// end-of-track checks, and should stay within a few percent of libvorbisfile alone. The track is
// opened by the player on a test device and then filled block by block here.
//
//   bench/fill_bench      (from the build folder, where tracks/ lies)
#include "audio/TrackPlayer.h"
#include "tests/support/FakeWaveDevice.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vorbis/vorbisfile.h>

using namespace audio;

namespace {

const char* const trackPath = GLASSWING_BUILD_DIR "/tracks/hollowmere.ogg";

void plainOvRead(benchmark::State& state) {
    char buffer[8192];
    for (auto _ : state) {
        OggVorbis_File file;
        if (ov_fopen(trackPath, &file) != 0) {
            state.SkipWithError("no track: build the tracks first");
            return;
        }
        int link = 0;
        long total = 0;
        for (long n; (n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &link)) != 0;)
            if (n > 0) total += n;
        benchmark::DoNotOptimize(total);
        ov_clear(&file);
    }
}

void pcmFillCallback(benchmark::State& state) {
    char buffer[8192];
    testsupport::FakeWaveDevice device;
    TrackPlayer player;
    player.driver.output = &device;
    for (auto _ : state) {
        player.openTrack(trackPath);
        player.stopTrack(); // after the driver's first pass: the fill calls are ours now
        if (!player.openFailure.empty()) {
            state.SkipWithError("no track: build the tracks first");
            return;
        }
        while (!player.trackFinished) {
            int count = 4096;
            benchmark::DoNotOptimize(PcmFillCallback(&player, &count, buffer));
        }
    }
}

BENCHMARK(plainOvRead)->Unit(benchmark::kMillisecond);
BENCHMARK(pcmFillCallback)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
