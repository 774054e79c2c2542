// decode_track: writes a built-in track as the reference decode has it (tests/support/
// BuiltInTracks.h), raw interleaved 16-bit little-endian samples, for the browser tests to
// compare the page's sound with:
//
//   decode_track ROW OUTPUT.raw
#include "tests/support/BuiltInTracks.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: decode_track ROW OUTPUT.raw\n");
        return 2;
    }
    const std::string samples = testsupport::decodedTrack(std::atoi(argv[1]));
    std::ofstream out(argv[2], std::ios::binary);
    out.write(samples.data(), static_cast<std::streamsize>(samples.size()));
    if (samples.empty() || !out) {
        std::fprintf(stderr, "decode_track: cannot decode row %s into %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
