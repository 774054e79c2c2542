// One track file decoded to interleaved signed 16-bit PCM in the machine's byte order, whatever
// its format: Ogg Vorbis (libvorbisfile), Ogg Opus (libopusfile), FLAC (libFLAC) or a tracker
// module (libopenmpt). The format is found from the file's content, never its name.
//
// A decoder tells its rate, channels (1 or 2) and length, and is then read to the end. A file that
// cannot be decoded is refused at open with a reason; damage met later ends the track with a
// reason in error(), said once: after the end, or after a hard error, no call reaches the library
// again. Every call does a bounded amount of work: a read of a damaged stream returns short
// rather than scan on (see tables::decoderTable), and the open of a long scan can be called off.
// No track plays longer than tables::trackPlayLimits: one that would fades out and ends there.
// Thread rule: one thread at a time per decoder; `cancel` alone is shared.
#pragma once

#include "tables/DecoderTable.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace audio {

class Decoder {
  public:
    virtual ~Decoder() = default;

    long rate() const { return sampleRate; }
    int channels() const { return channelCount; }
    // The length in frames; 0 when the file does not tell.
    std::int64_t frames() const { return length; }
    // "Ogg Vorbis", "Ogg Opus", "FLAC", or the module's type as libopenmpt names it.
    const std::string& format() const { return formatName; }

    // Decodes up to `count` frames into `into` (room for count x channels() values) and returns
    // how many came. Fewer than asked come at the end of the track, after a hard error, and when
    // a stretch of damage cuts the read short (the next read goes on after it). After the end
    // every read returns 0 at once.
    long read(std::int16_t* into, long count);
    // Whether the track has given its last frame: its end, or a hard error (error() says which).
    bool finished() const { return done; }
    // Why decoding stopped before the end; empty at a clean end or while decoding.
    const std::string& error() const { return failure; }
    // Whether opening it read and checked the whole file (a module: libopenmpt reads it whole and
    // knows its song's length), so that decoding it to its end would find nothing the open did not.
    bool checkedAtOpen() const { return wholeAtOpen; }
    // Ends the track after `maxFrames` frames, the last `fadeFrames` of them fading out to
    // silence; frames() says no more than that. Set once, before the first read.
    void bound(std::int64_t maxFrames, std::int64_t fadeFrames);

  protected:
    // Decodes up to `count` frames; calls end() or fail() when there is no more.
    virtual long decode(std::int16_t* into, long count) = 0;
    void end() { done = true; }
    void fail(std::string reason);

    long sampleRate = 0;
    int channelCount = 0;
    std::int64_t length = 0;
    std::string formatName;
    bool wholeAtOpen = false;

  private:
    bool done = false;
    std::string failure;
    std::int64_t limit = 0, fade = 0, given = 0; // frames: the bound, its fade, read so far
    void fadeOut(std::int16_t* into, long count) const;
};

struct DecoderOptions {
    long moduleRate;                           // the rate modules are rendered at (the device's)
    const std::atomic<bool>* cancel = nullptr; // calls a long open off from another thread
    // The path is a disk's, resolved when the disk was read: opened only if no symbolic link
    // stands on its way now (platform::openResolvedFile), so a track swapped for a link that
    // leads out of the disk is never read.
    bool resolvedPath = false;
    // How long the track plays at most; the end fades out (tables::trackPlayLimits).
    long maxSeconds = tables::trackPlayLimits.maxSeconds;
};

// The decoder for the file at `path`, a regular file opened without waiting (a FIFO or a device
// is refused). Null with the reason when it is no track that plays: not a regular file, a format
// none of the decoders reads, damaged headers, or a rate or channel count outside
// tables::trackFormatLimits.
std::unique_ptr<Decoder> openDecoder(const char* path, const DecoderOptions& options, std::string& reason);

} // namespace audio
