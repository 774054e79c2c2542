// The track player: turns the tracks of a disk into one stream of sound.
//
// It owns the wave-out driver, opens the selected track's file through the decoder its content
// asks for (audio/decoders/Decoder.h: Ogg Vorbis, Ogg Opus, FLAC or a tracker module) and plays it
// through its fill function PcmFillCallback, on the driver's refill thread. The driver opens the
// device once, at `outputRate` in stereo, and a track switch only halts it (WaveOutDriver::halt):
// every track is brought to that format (audio/TrackStream.h: resampled when its rate differs,
// mono on both channels) and goes through the gain and the safety limiter of
// audio/OutputStage.h, its gain asked of `gains` when it opens and, while not known, again before
// its first sample is played (no book: every track as decoded).
// The next track can be opened ahead (`prepareNext`): when the track that plays ends by itself,
// the next one's first sample follows its last in the very block, and that block's place in the
// stream marks the join. `trackFinished` rises once the device has played the buffer that holds
// the last sample of the track that ended, that is when that buffer comes back to be refilled, a
// whole ring later; the length and the played position then speak of the track that follows, and
// the switch to it that the list asks for when it lands finds it playing (`takeJoined`). With no
// next track ready the end mutes the fill function as before, and the switch opens the next.
// Pausing mutes the fill function (it then delivers silence without decoding) and pauses the
// device, which fades out and holds the buffers already queued until the resume.
// A file that cannot be played leaves the driver halted and says why in `openFailure`; telling
// the user is the caller's business. A track that ends early on damage says why once on stderr.
// Tracks of more than two channels, at a rate outside tables::trackFormatLimits or that are not
// regular files are refused (see Decoder.h). A damaged stream never stalls the musicdisk: a read
// the decoder cuts short on damage ends the block, any other decoder error ends the track, and so
// do eight blocks in a row that decode to nothing. Once a track has ended the decoder is not asked
// again, whatever the mute does.
// Thread rule: one thread at a time calls openTrack, stopTrack, toggleMute and prepareNext (in the
// musicdisk the track switcher's, see TrackSwitcher.h); the refill thread runs PcmFillCallback.
// They never use the open track at the same time: openTrack runs only while the driver is halted,
// and stopTrack returns only after the refill thread ended. The track opened ahead is handed over
// under a mutex, and so is what the device is heard playing; `outputMuted`, `trackFinished` and
// the positions are atomics that any thread may read.
#pragma once

#include "audio/OutputStage.h"
#include "audio/TrackGains.h"
#include "audio/TrackStream.h"
#include "audio/WaveOutDriver.h"
#include "tables/AudioTable.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace audio {

class TrackPlayer {
  public:
    TrackPlayer() = default;
    ~TrackPlayer();
    TrackPlayer(const TrackPlayer&) = delete;
    TrackPlayer& operator=(const TrackPlayer&) = delete;

    // `cancel`, when given, calls the open off from another thread (see Decoder.h). `path` is
    // opened only if no symbolic link stands on its way (DecoderOptions::resolvedPath): a disk's
    // paths are resolved when it is read, and a track swapped for a link since is refused.
    void openTrack(const char* path, const std::atomic<bool>* cancel = nullptr);
    // Halts the driver: what is queued fades out and goes; the device stays open.
    void stopTrack();
    void toggleMute();
    // Opens the track at `path`, its stream to be named `streamName`, to follow the one that plays
    // when that one ends by itself; it replaces any opened ahead before. A track that cannot be
    // opened leaves none: the end then mutes, and the switch that follows says why.
    void prepareNext(const std::string& path, const std::string& streamName,
                     const std::atomic<bool>* cancel = nullptr);
    // Whether the track that plays is `path`, reached by a join that no switch has taken yet; it
    // is then taken: its end of the track before is not reported any more.
    bool takeJoined(const std::string& path);
    // The end of the session: the driver lets the device go.
    void closeOutput();
    // The path of the track the device is heard playing; empty when none was opened.
    std::string heardPath();
    // Whether the file at `path` opens as a track that can be played.
    static bool canOpen(const char* path);

    WaveOutDriver driver;
    // Where the tracks' gains come from; null plays them as decoded. Set before the first open.
    TrackGains* gains = nullptr;
    // The rate of the one stream; set before the first open.
    long outputRate = tables::waveOutDefaults.sampleRate;
    // Why the last openTrack played nothing ("No such file or directory", ...); empty after a
    // track opened.
    std::string openFailure;
    // The heard track's length, for the desktop's media controls; 0 when none could be opened.
    std::atomic<std::int64_t> lengthMicroseconds{0};
    // How much of the heard track the device has played (its buffers handed back done; a pause
    // holds it), for the same controls; 0 once the track stops.
    std::atomic<std::int64_t> playedMicroseconds{0};
    // The fill function delivers silence without decoding.
    std::atomic<bool> outputMuted{false};
    // The device has played the last sample of a track that ended by itself; the frame tick reads
    // and clears it.
    std::atomic<bool> trackFinished{false};
    // Tracks openTrack has opened.
    std::atomic<int> tracksOpened{0};

  private:
    friend char* PcmFillCallback(void* context, int* count, char* destination);

    // What the device will have played after `fillsLeft` more fill calls: a join to `path` (its
    // `framesAfter` first frames in that buffer), or the end of the last track.
    struct Heard {
        int fillsLeft;
        bool join;
        std::string path;
        std::int64_t lengthMicroseconds;
        long framesAfter;
    };

    void fill(int values, std::int16_t* into);
    long fillFrom(std::int16_t* into, long frames);
    bool joinNext(long framesBefore, long frames);
    void endOfTrack();
    void reportEarlyEnd();
    void countPlayedBuffer(int values);
    void hear(const Heard& heard);
    void askGain(TrackStream& track);

    // The track that fills; the refill thread's while the driver runs, openTrack's while halted.
    std::unique_ptr<TrackStream> current;
    std::mutex nextMutex;
    std::unique_ptr<TrackStream> next; // under nextMutex
    std::mutex heardMutex;
    std::string heard;      // under heardMutex
    std::string joinedPath; // under heardMutex: a join no switch has taken yet
    bool joinTaken = false; // under heardMutex: its end is not to be reported
    // The refill thread's, reset by openTrack before the driver starts it.
    std::deque<Heard> toHear;
    OutputStage stage{outputRate};
    std::vector<float> mixed;
    // Blocks in a row that decoded to nothing; the fill calls of the first round of the ring,
    // whose buffers nothing has played yet (every later call refills a played buffer).
    int emptyBlocks = 0;
    int fillsBeforePlayed = 0;
    int ringBuffers = 0;
    std::int64_t framesPlayed = 0;
    // The last track has given its last sample and no next one followed: the decoder is never
    // asked again for it (after a hard error a library may divide by zero on the next read).
    bool decoderDone = false;
};

// The driver's fill function; `context` is the player.
char* PcmFillCallback(void* context, int* count, char* destination);

} // namespace audio
