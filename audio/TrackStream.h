// One open track as the player plays it: stereo float frames (full scale ±1) at the output's
// rate, whatever the file's own rate and channels. A mono track plays on both channels; a track
// at another rate goes through a resampler (audio/Resampler.h), one at the output's rate does
// not. The track's gain is kept with it (known or not yet), as is the name its stream takes.
//
// A read gives fewer frames than asked at the end of the track and where damage cuts the
// decoder's read short (the next read goes on after it), as Decoder::read does. The first frames
// can be decoded ahead (`decodeAhead`) when the track is opened before it is to play, so that the
// read that joins it to the track before it never waits for the decoder's first block.
// Thread rule: one thread at a time: the switcher's while it opens the track and decodes ahead,
// then the refill thread's.
#pragma once

#include "audio/Resampler.h"
#include "audio/decoders/Decoder.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace audio {

class TrackStream {
  public:
    // The track at `path` for an output at `outputRate`; null with the reason when it cannot play.
    static std::unique_ptr<TrackStream> open(const std::string& path, long outputRate,
                                             const std::atomic<bool>* cancel, std::string& reason);

    // Up to `frames` stereo frames at the output's rate into `into`.
    long read(float* into, long frames);
    // Decodes the track's first frames now, for the reads that follow.
    void decodeAhead(long frames);
    // The track has given its last frame (its end, or damage it cannot get past: error() says).
    bool finished() const;
    const std::string& error() const { return decoder->error(); }
    std::int64_t lengthMicroseconds() const;

    std::string path;
    std::string streamName;
    // The factor on its samples; none while its level is not known yet.
    std::optional<float> gain;
    // Frames of it that have gone to the output.
    std::int64_t framesOut = 0;

  private:
    TrackStream(std::unique_ptr<Decoder> decoder, long outputRate);
    long readAtOwnRate(float* into, long frames);
    long readResampled(float* into, long frames);

    std::unique_ptr<Decoder> decoder;
    std::unique_ptr<Resampler> resampler; // none at the output's rate
    std::vector<float> input;             // decoded frames the resampler has not taken yet
    std::size_t inputTaken = 0;
    bool inputCut = false; // the last decode came short on damage: the read ends there
    bool drained = false;  // the resampler has given all it held after the end
    std::vector<float> ahead;
    std::size_t aheadTaken = 0;
};

} // namespace audio
