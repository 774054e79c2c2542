// Opening a track file for the decoder, refusing anything the player must not try to play.
//
// Only regular files are read: the file is opened without blocking and looked at before a single
// byte is read, so a FIFO, a device or a folder named like a track is refused at once instead of
// holding the caller in a read that never returns. A stream whose first link asks for a rate or a
// channel count outside tables::trackFormatLimits is refused too, with the reason.
// A file whose reads go on for tables::trackScanLimits without an Ogg page is refused, and a
// track that runs into such a stretch while playing ends there, so that no scan of appended
// garbage holds the decoder.
// An open may be called off from another thread through `cancel`: the decoder's next read fails,
// so even a long scan of a many-link chained stream ends within one read.
// Thread rule: any thread, one decoder per caller; `cancel` alone is shared.
#pragma once

#include <atomic>
#include <string>
#include <vorbis/vorbisfile.h>

namespace audio {

// Opens `path` into `decoder`, which then owns the file (ov_clear closes it). On failure the
// decoder holds nothing, no file stays open and `reason` says why in a few words.
bool openTrackFile(const char* path, OggVorbis_File& decoder, std::string& reason,
                   const std::atomic<bool>* cancel = nullptr);

} // namespace audio
