// What the track player should deliver for a track, built from the libraries' own decode: the
// samples as float, mono spread over both channels, brought to the output's rate by the player's
// own resampler (fed the whole track at once) and sent through the player's own output stage
// with the track's gain. Tracks joined without a gap go through one stage, one after the other.
#pragma once

#include "audio/OutputStage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// 16-bit samples (raw bytes, as decodeAll gives them) as float, full scale ±1.
std::vector<float> floatsOf(const std::string& pcm16);
// `samples` of `channels` as stereo.
std::vector<float> stereoOf(const std::vector<float>& samples, int channels);
// Stereo `samples` at `outputRate`, resampled (drained to the end) when `rate` differs.
std::vector<float> atRate(const std::vector<float>& samples, long rate, long outputRate);
// Stereo `samples` through `stage` at `gain`: the 16-bit bytes the device receives.
std::string delivered(const std::vector<float>& samples, float gain, audio::OutputStage& stage);
// The module in `bytes` as the player delivers it at `rate` with gain 1: libopenmpt's float
// render through a fresh output stage, as 16-bit samples.
std::vector<std::int16_t> moduleAsPlayed(const std::string& bytes, long rate);
// The Ogg Vorbis file at `path` as libvorbisfile decodes it to 16 bits, in float, stereo, at
// `outputRate`: what the player sends to its output stage.
std::vector<float> oggReference(const std::string& path, long outputRate);

} // namespace testsupport
