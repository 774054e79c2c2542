// The track player: turns one track file at a time into sound.
//
// It owns the wave-out driver, opens the selected track's file through the decoder its content
// asks for (audio/decoders/Decoder.h: Ogg Vorbis, Ogg Opus, FLAC or a tracker module, the last
// rendered at the device's default rate), and decodes it on the driver's refill thread through
// its fill function PcmFillCallback. Pausing mutes the fill function (it then delivers silence
// without decoding) and pauses the device, which fades out and holds the buffers already queued
// until the resume. At the end of the stream the fill function mutes; `trackFinished` rises once
// the device has played the buffer that holds the last decoded sample, that is when that buffer
// comes back to be refilled, a whole ring later.
// A file that cannot be played leaves the driver stopped and says why in `openFailure`; telling
// the user is the caller's business. A track that ends early on damage says why once on stderr.
// Mono tracks play at their own speed through a one-channel device; tracks of more than two
// channels, at a rate outside tables::trackFormatLimits or that are not regular files are refused
// (see Decoder.h). A chained stream whose later link changes the rate or the channel count ends
// at that link. A damaged stream never stalls the musicdisk: a read the decoder cuts short on
// damage ends the block, any other decoder error ends the track, and so do eight blocks in a row
// that decode to nothing. Once a track has ended the decoder is not asked again, whatever the
// mute does.
// Thread rule: one thread at a time calls openTrack, stopTrack and toggleMute (in the musicdisk
// the track switcher's, see TrackSwitcher.h); the refill thread runs PcmFillCallback. They never use the
// decoder at the same time: openTrack runs only while the driver is stopped, and stopTrack returns only after
// the refill thread ended. `outputMuted` and `trackFinished` are shared by both threads and are atomics.
#pragma once

#include "audio/WaveOutDriver.h"
#include "audio/decoders/Decoder.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace audio {

class TrackPlayer {
  public:
    // `cancel`, when given, calls the open off from another thread (see Decoder.h). `path` is
    // opened only if no symbolic link stands on its way (DecoderOptions::resolvedPath): a disk's
    // paths are resolved when it is read, and a track swapped for a link since is refused.
    void openTrack(const char* path, const std::atomic<bool>* cancel = nullptr);
    void stopTrack();
    void toggleMute();
    // Whether the file at `path` opens as a track that can be played.
    static bool canOpen(const char* path);

    WaveOutDriver driver;
    // Why the last openTrack played nothing ("No such file or directory", ...); empty after a
    // track opened.
    std::string openFailure;
    // The open track's length, for the desktop's media controls; 0 when none could be opened.
    std::atomic<std::int64_t> lengthMicroseconds{0};
    // How much of the open track the device has played (its buffers handed back done; a pause
    // holds it), for the same controls; 0 once the track stops. Any thread may read it.
    std::atomic<std::int64_t> playedMicroseconds{0};
};

char* PcmFillCallback(int* count, char* destination);
// Releases the decoder and clears both flags; the driver must be stopped (for tests).
void resetPlayer();

// Globals because the fill function the driver calls (PcmFillCallback) carries no context of its
// own: the one player, its mute and its end are where that function finds them.
extern TrackPlayer trackPlayer;
extern std::atomic<bool> outputMuted;
extern std::atomic<bool> trackFinished;

} // namespace audio
