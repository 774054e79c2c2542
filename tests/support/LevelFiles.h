// Ogg Vorbis files at chosen levels for the loudness tests, and what a listener hears of one
// played at a gain, measured with the project's meter: a steady chord at a given amplitude (with,
// when asked, a short loud burst every second, whose true peak rules its gain), a copy of a track
// made quieter or louder, and the loudness and true peak of decoded samples times a gain (a mono
// track heard on both speakers, as the player plays it).
#pragma once

#include "loudness/GainRule.h"

#include <string>
#include <vector>

namespace testsupport {

// `seconds` of a two-note chord peaking at `amplitude` (0..1); `burst` > 0 adds 2 ms of a 3 kHz
// tone peaking at `burst` every second.
void writeLevelTone(const std::string& path, int channels, double seconds, double amplitude,
                    double burst = 0.0);
// The file at `from`, decoded, times `gainDb` and encoded again into `to`; false if it fails.
bool writeScaledCopy(const std::string& from, const std::string& to, double gainDb);
// What the decode of the file at `path` (libvorbisfile's own), times `gain`, measures as heard.
loudness::Figures heardAt(const std::string& path, float gain);
// The same of interleaved samples; mono is heard on both channels.
loudness::Figures heardAt(const std::vector<float>& samples, int channels, long rate, float gain);

} // namespace testsupport
