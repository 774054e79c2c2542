// The built-in tracks as the build composes them into its tracks/ folder, decoded with plain
// ov_read (OggFiles.h) as the device plays them: what a test hears is compared against these.
#pragma once

#include <string>

namespace testsupport {

// The built-in track of the playlist's row `row` (tables/Tracks.h), decoded.
std::string decodedTrack(int row);

} // namespace testsupport
