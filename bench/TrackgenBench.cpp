// trackgen_bench: the CPU time that composing, mastering and encoding each built-in track takes,
// as the build spends it (one process per track there; here one after another).
//
//   trackgen_bench [INDEX]
//
// Prints one line per track and the total. The build's budget is 30 s of CPU for all six in the
// default build; run it on a quiet machine, since the figures include nothing but this process.
#include "tools/oggenc/OggEncoder.h"
#include "tools/trackgen/Songs.h"
#include "tools/trackgen/Voice.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv) {
    int first = argc > 1 ? std::atoi(argv[1]) : 0, last = argc > 1 ? first + 1 : trackgen::trackCount();
    std::string scratch = (std::filesystem::temp_directory_path() / "trackgen_bench.ogg").string();
    double total = 0.0;
    std::printf("%-16s %8s %10s %10s\n", "track", "seconds", "compose s", "encode s");
    for (int i = first; i < last; ++i) {
        double start = cpuSeconds();
        trackgen::Track track = trackgen::composeTrack(i);
        double composed = cpuSeconds();
        OggEncoder encoder(scratch, 2, trackgen::sampleRate, trackgen::trackEncoding.quality,
                           trackgen::trackEncoding.firstSerial + i);
        encoder.write(track.samples.data(), static_cast<long>(track.samples.size() / 2));
        if (!encoder.ok() || !encoder.finish()) {
            std::fprintf(stderr, "trackgen_bench: cannot write %s\n", scratch.c_str());
            return 1;
        }
        double encoded = cpuSeconds();
        total += encoded - start;
        std::printf("%-16s %8.1f %10.2f %10.2f\n", track.fileName.c_str(),
                    static_cast<double>(track.samples.size()) / 2.0 / trackgen::sampleRate, composed - start,
                    encoded - composed);
    }
    std::remove(scratch.c_str());
    std::printf("%-16s %8s %21.2f CPU seconds\n", "all", "", total);
    return 0;
}
