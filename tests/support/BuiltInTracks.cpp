#include "tests/support/BuiltInTracks.h"

#include "tables/Tracks.h"
#include "tests/support/OggFiles.h"

#include <map>

#ifndef GLASSWING_BUILD_DIR
#error "the build gives the folder it writes the built-in tracks into"
#endif

namespace testsupport {

std::string decodedTrack(int row) {
    return decodeAll(std::string(GLASSWING_BUILD_DIR) + "/" + tables::trackRows[row].file);
}

std::string trackOpening(int row) {
    static std::map<int, std::string> openings;
    if (!openings.count(row)) {
        const std::string track = decodedTrack(row);
        const std::size_t sound = track.find_first_not_of('\0') / 4 * 4; // a whole stereo frame
        openings[row] = track.substr(sound, 44100 * 4);
    }
    return openings[row];
}

} // namespace testsupport
