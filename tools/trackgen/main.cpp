// trackgen: composes one of the six built-in tracks and encodes it as Ogg Vorbis.
//
//   trackgen INDEX OUTPUT.ogg
//
// The build runs it once per track, in parallel, optimised and without sanitizers whatever the
// build's flavour: a track takes a few seconds of CPU (bench/TrackgenBench.cpp measures them).
#include "tools/oggenc/OggEncoder.h"
#include "tools/trackgen/Songs.h"
#include "tools/trackgen/Voice.h"

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

int main(int argc, char** argv) {
    // The mix buffers are tens of megabytes each: keep freed ones in the heap for the next
    // instead of handing them back and faulting fresh pages in again.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    int index = argc == 3 ? std::atoi(argv[1]) : -1;
    if (index < 0 || index >= trackgen::trackCount()) {
        std::fprintf(stderr, "usage: trackgen INDEX(0-%d) OUTPUT.ogg\n", trackgen::trackCount() - 1);
        return 2;
    }
    trackgen::Track track = trackgen::composeTrack(index);
    OggEncoder encoder(argv[2], 2, trackgen::sampleRate, trackgen::trackEncoding.quality,
                       trackgen::trackEncoding.firstSerial + index);
    if (!encoder.ok()) {
        std::fprintf(stderr, "trackgen: cannot write %s\n", argv[2]);
        return 1;
    }
    encoder.write(track.samples.data(), static_cast<long>(track.samples.size() / 2));
    if (!encoder.finish()) {
        std::fprintf(stderr, "trackgen: writing %s failed\n", argv[2]);
        return 1;
    }
    return 0;
}
