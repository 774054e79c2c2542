// The built-in disk's tracks as its manifest lists them, and as the build composes them into its
// tracks/ folder, decoded with plain ov_read (OggFiles.h) as the device plays them: what a test
// hears is compared against these.
#pragma once

#include "disk/Disk.h"

#include <string>
#include <vector>

namespace testsupport {

// The built-in disk's rows in the list's order, their paths in the build's tracks/ folder; a
// test that writes tracks of its own puts them at each row's `file` under its folder.
const std::vector<disk::Track>& builtInTracks();
int builtInTrackCount();

// The built-in track of the playlist's row `row`, decoded.
std::string decodedTrack(int row);
// The first second of that track from its first sound, as the device plays it: what shows that
// the row's track reached the device. Decoded once a row (a whole decode is slow under the
// sanitizers).
std::string trackOpening(int row);

} // namespace testsupport
