// Decoding throughput of the player's fill function against a plain ov_read loop over the same
// built-in track: the fill function adds the zeroing of each block and the end-of-track checks,
// and should stay within a few percent of the decoder alone.
//
//   bench/fill_bench      (from the build folder, where tracks/ lies)
#include "audio/TrackPlayer.h"

#include <benchmark/benchmark.h>
#include <string>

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
    for (auto _ : state) {
        if (ov_fopen(trackPath, &decoder) != 0) {
            state.SkipWithError("no track: build the tracks first");
            return;
        }
        outputMuted = false;
        trackFinished = false;
        while (!trackFinished) {
            int count = 4096;
            benchmark::DoNotOptimize(PcmFillCallback(&count, buffer));
        }
        ov_clear(&decoder);
    }
}

BENCHMARK(plainOvRead)->Unit(benchmark::kMillisecond);
BENCHMARK(pcmFillCallback)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
