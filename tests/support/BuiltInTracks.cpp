/*
 * Loads the built-in disk once, on first use, and decodes its tracks by row. The openings stay in
 * a map for the rest of the process.
 */
#include "tests/support/BuiltInTracks.h"

#include "disk/BuiltInDisk.h"
#include "tests/support/OggFiles.h"

#include <map>

#ifndef GLASSWING_BUILD_DIR
#error "the build gives the folder it writes the built-in tracks into"
#endif

namespace testsupport {

const std::vector<disk::Track>& builtInTracks() {
    static const disk::Disk builtIn = disk::builtInDisk(GLASSWING_BUILD_DIR);
    return builtIn.tracks;
}

int builtInTrackCount() {
    return static_cast<int>(builtInTracks().size());
}

std::string decodedTrack(int row) {
    return decodeAll(builtInTracks()[static_cast<std::size_t>(row)].path.string());
}

std::string trackOpening(int row) {
    static std::map<int, std::string> openings;
    if (!openings.count(row)) {
        const std::string track = decodedTrack(row);
        // Rounds down to a frame's start: a first non-zero byte at offset 10 gives 10 / 4 * 4 = 8,
        // which keeps the channels aligned.
        const std::size_t sound = track.find_first_not_of('\0') / 4 * 4; // a whole stereo frame
        openings[row] = track.substr(sound, 44100 * 4);
    }
    return openings[row];
}

} // namespace testsupport
