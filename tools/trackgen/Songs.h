// The six built-in pieces by index, in the playlist's order: their file names (each piece's own
// name; the built-in disk's manifest lists them row for row), their tempo (for anyone who wants
// to find their bars) and the finished audio.
#pragma once

#include <string>
#include <vector>

namespace trackgen {

// Vorbis quality 0.4 (about 128 kbit/s) keeps the synths' highs clean while a track stays a few
// megabytes; each track's stream serial number is its index past `firstSerial`, so the bytes
// are the same on every run.
struct TrackEncoding {
    float quality = 0.4f;
    int firstSerial = 1000;
};
inline constexpr TrackEncoding trackEncoding{};

struct Track {
    std::string fileName;
    std::vector<float> samples; // interleaved stereo at sampleRate
};

int trackCount();
std::string trackFileName(int index);
// Seconds per bar before the closing ritardando.
double trackBarSeconds(int index);
// Seconds from the start to the ending section: the part of the piece played in strict time.
double trackBodySeconds(int index);
Track composeTrack(int index);

} // namespace trackgen
