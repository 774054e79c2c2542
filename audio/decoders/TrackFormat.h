// Which decoder a track file needs, told from its first bytes: an Ogg stream by the
// identification header of its first packet (Vorbis, Opus or FLAC), a FLAC file by its "fLaC"
// mark (after an ID3v2 tag, which some taggers put in front), and otherwise a tracker module if
// libopenmpt's probe says it reads the file. A few formats Glasswing does not play are named, so
// the reason a musician reads says what the file is.
#pragma once

#include "audio/decoders/DecoderSource.h"

#include <string>

namespace audio {

enum class TrackFormat { vorbis, opus, flac, oggFlac, module, unknown };

// The format of the file `source` reads, which is left at its start again; for `unknown`, `what`
// says what the file seems to be.
TrackFormat sniffTrackFormat(DecoderSource& source, std::string& what);

} // namespace audio
