#include "tests/support/BuiltInTracks.h"

#include "tables/Tracks.h"
#include "tests/support/OggFiles.h"

#ifndef GLASSWING_BUILD_DIR
#error "the build gives the folder it writes the built-in tracks into"
#endif

namespace testsupport {

std::string decodedTrack(int row) {
    return decodeAll(std::string(GLASSWING_BUILD_DIR) + "/" + tables::trackRows[row].file);
}

} // namespace testsupport
