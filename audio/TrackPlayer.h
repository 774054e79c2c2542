// The track player: turns one Ogg Vorbis file at a time into sound.
//
// It owns the wave-out driver, opens the selected track's file, and decodes it with libvorbisfile
// on the driver's refill thread through its fill function PcmFillCallback. Pausing is muting: the
// fill function then delivers silence without decoding, while the device keeps playing. At the
// end of the stream it raises `trackFinished` (and mutes), once.
// Mono tracks play at their own speed through a one-channel device; tracks of more than two
// channels are refused with a line on stderr. A chained stream whose later link changes the rate
// or the channel count ends at that link. A damaged stream never stalls the musicdisk: gaps are
// skipped, any other decoder error ends the track, and so do eight blocks in a row that decode
// to nothing.
// Thread rule: the user-interface thread calls setWindow, openTrack, stopTrack and toggleMute;
// the refill thread runs PcmFillCallback. They never use the decoder at the same time: openTrack
// runs only while the driver is stopped, and stopTrack returns only after the refill thread ended.
// `outputMuted` and `trackFinished` are shared by both threads and are atomics.
#pragma once

#include "audio/WaveOutDriver.h"

#include <atomic>
#include <vorbis/vorbisfile.h>

namespace audio {

class TrackPlayer {
  public:
    virtual ~TrackPlayer() = default;

    void setWindow(platform::Window* window);
    void openTrack(const char* path);
    void stopTrack();
    void toggleMute();

    platform::Window* window = nullptr;
    WaveOutDriver driver;
};

char* PcmFillCallback(int* count, char* destination);
// Releases the decoder and clears both flags; the driver must be stopped (for tests).
void resetPlayer();

extern TrackPlayer trackPlayer;
extern OggVorbis_File decoder;
extern std::atomic<bool> outputMuted;
extern std::atomic<bool> trackFinished;

} // namespace audio
