// The six built-in pieces: a style each (tempo, key, chords, instruments, drums) and a composer
// that turns a style into notes: an intro, a main theme stated twice, a contrasting middle part,
// the theme again and an outro. Everything follows from the style's seed: the same track every time.
#pragma once

#include <string>
#include <vector>

namespace trackgen {

struct Track {
    std::string fileName;
    std::vector<float> samples; // interleaved stereo at 44.1 kHz
};

int trackCount();
std::string trackFileName(int index);
Track composeTrack(int index);

} // namespace trackgen
