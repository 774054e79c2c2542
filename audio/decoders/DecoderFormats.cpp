// The list of the formats Glasswing plays, tried in this order; each row lies in its decoder's
// file. Tracker modules come last: libopenmpt's probe takes many a file for some module.
#include "audio/decoders/BackEnds.h"

namespace audio {

extern const DecoderFormat vorbisFormat, opusFormat, flacFormat, oggFlacFormat, moduleFormat;

namespace {
const DecoderFormat* const formats[] = {&vorbisFormat, &opusFormat, &flacFormat, &oggFlacFormat,
                                        &moduleFormat};
} // namespace

std::span<const DecoderFormat* const> decoderFormats() {
    return formats;
}

} // namespace audio
