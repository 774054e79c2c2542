// Which decoder a track file needs, told from its first bytes by the rows of the list of formats
// (BackEnds.h): an Ogg stream by the identification header of its first packet (Vorbis, Opus or
// FLAC), a FLAC file by its "fLaC" mark (after an ID3v2 tag, which some taggers put in front),
// and otherwise a tracker module if libopenmpt's probe says it reads the file. A few formats
// Glasswing does not play are named, so the reason a musician reads says what the file is.
#pragma once

#include "audio/decoders/BackEnds.h"

#include <string>

namespace audio {

// The row of the format of the file `source` reads, which is left at its start again; null when
// no row takes it, and then `what` says what the file seems to be.
const DecoderFormat* sniffTrackFormat(DecoderSource& source, std::string& what);

// The formats the rows play, in words: "Ogg Vorbis, Ogg Opus, FLAC and tracker modules".
std::string playedFormats();

} // namespace audio
