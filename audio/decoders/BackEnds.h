// The decoder back ends, one a library, each opening the file its source reads (told apart by
// TrackFormat) and taking the source over. Null with the reason when the library refuses it.
// openDecoder (Decoder.h) is the one caller: it sniffs the format and checks the result's rate
// and channels against the limits.
#pragma once

#include "audio/decoders/Decoder.h"
#include "audio/decoders/DecoderSource.h"

#include <memory>
#include <string>

namespace audio {

// libvorbisfile: the first link's rate and channels; a later link in another format ends the track.
std::unique_ptr<Decoder> openVorbis(std::unique_ptr<DecoderSource> source, std::string& reason);
// libopusfile: always stereo at 48 kHz (op_read_stereo downmixes or duplicates).
std::unique_ptr<Decoder> openOpus(std::unique_ptr<DecoderSource> source, std::string& reason);
// libFLAC, native or in Ogg: samples of other depths than 16 bits are scaled to 16.
std::unique_ptr<Decoder> openFlac(std::unique_ptr<DecoderSource> source, bool ogg, std::string& reason);
// libopenmpt: stereo at `rate` with its default interpolation, played once through (no repeat).
std::unique_ptr<Decoder> openModule(std::unique_ptr<DecoderSource> source, long rate, std::string& reason);

} // namespace audio
