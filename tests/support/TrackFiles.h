// Track files of every format the decoders read, made for tests: a 4-channel ProTracker module
// written byte by byte, with libopenmpt's render to compare against, and Opus and FLAC files made
// by the packaged encoders (opusenc, flac) from generated PCM, with flac's own decode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// libopenmpt's own render of a module at `rate`, stereo, played once through, undithered, as
// the player's buffers ask for it: the reference a module track is compared with.
std::vector<std::int16_t> moduleReference(const std::string& bytes, long rate);

// A ProTracker module ("M.K.", 4 channels, one pattern, one looped square-wave sample) whose
// four notes start on rows 0, 4, 8 and 12. Its pattern ends after `rows` rows with a pattern
// break (the song is over), or with a jump back to its start, so that it loops forever; `rows`
// is 13 to 64.
std::string protrackerModule(int rows, bool loopForever);

// `frames` frames of a rising sweep, a little apart on each channel, as samples of `bits` bits.
std::vector<std::int32_t> sweepSamples(long rate, int channels, long frames, int bits);
// The samples as raw little-endian signed PCM of `bits` bits (8, 16 or 24).
std::string rawPcm(const std::vector<std::int32_t>& samples, int bits);

// opusenc on raw 16-bit PCM; false when the encoder fails.
bool encodeOpus(const std::string& raw, long rate, int channels, const std::string& out);
// flac on raw PCM of `bits` bits, in Ogg when `ogg` is set; false when the encoder fails.
bool encodeFlac(const std::string& raw, long rate, int channels, int bits, bool ogg, const std::string& out);
// flac -d of the file to raw little-endian PCM at the file's own depth; empty when it fails.
std::string flacDecode(const std::string& path);

void writeBytes(const std::string& path, const std::string& bytes);

} // namespace testsupport
