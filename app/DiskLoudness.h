// The disk's loudness as the shell sees it: where its figures are cached in this environment, and
// the lines the disk check prints of each track, after the problems:
//   music/intro.it: -12.2 LUFS, true peak +0.4 dBTP, gain -3.4 dB
// (and in album mode a line for the disk as a whole; with loudness "off" every gain is 0 dB).
// Thread rule: user-interface thread, at start-up.
#pragma once

#include "disk/Disk.h"

#include <string>

namespace app {

// The loudness cache's folder ($XDG_CACHE_HOME/glasswing); empty when the environment names none.
std::string currentLoudnessCacheFolder();

// Measures every track of the disk (or finds its figures) and prints its line on stdout.
void printLoudness(const disk::Disk& disk);

} // namespace app
