// Track files of every format the decoders read, made for tests: a 4-channel ProTracker module
// written byte by byte, and Opus and FLAC files made from generated PCM by the encoders' own
// libraries (libopusenc, libFLAC), on Linux and in the Windows build alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A ProTracker module ("M.K.", 4 channels, one pattern, one looped square-wave sample) whose
// four notes start on rows 0, 4, 8 and 12. Its pattern ends after `rows` rows with a pattern
// break (the song is over), or with a jump back to its start, so that it loops forever; `rows`
// is 13 to 64.
std::string protrackerModule(int rows, bool loopForever);

// A 2 KB ProTracker module whose song lasts about 87 hours: 128 orders of one pattern of 64 rows,
// each row at speed 31 and 32 BPM (2.42 s) and all but one held 16 times over (pattern delay),
// with the notes of protrackerModule.
std::string endlessModule();

// `frames` frames of a rising sweep, a little apart on each channel, as samples of `bits` bits.
std::vector<std::int32_t> sweepSamples(long rate, int channels, long frames, int bits);
// The samples as raw little-endian signed PCM of `bits` bits (8, 16 or 24).
std::string rawPcm(const std::vector<std::int32_t>& samples, int bits);

// Raw 16-bit PCM as an Ogg Opus file, as opusenc makes it; false when the encoder fails.
bool encodeOpus(const std::string& raw, long rate, int channels, const std::string& out);
// Raw PCM of `bits` bits as a FLAC file, in Ogg when `ogg` is set; false when the encoder fails.
bool encodeFlac(const std::string& raw, long rate, int channels, int bits, bool ogg, const std::string& out);

void writeBytes(const std::string& path, const std::string& bytes);

} // namespace testsupport
