// The built-in tracks as the build composes them into its tracks/ folder, decoded with plain
// ov_read (OggFiles.h) as the device plays them: what a test hears is compared against these.
#pragma once

#include <string>

namespace testsupport {

// The built-in track of the playlist's row `row` (tables/Tracks.h), decoded.
std::string decodedTrack(int row);
// The first second of that track from its first sound, as the device plays it: what shows that
// the row's track reached the device. Decoded once a row (a whole decode is slow under the
// sanitizers).
std::string trackOpening(int row);

} // namespace testsupport
