// The last step of the player's sound: a track's float samples (full scale ±1) scaled by the
// track's gain, kept from clipping by a safety limiter, and rounded to the 16-bit samples the
// device plays.
//
// The limiter acts only where a sample would go past full scale (above 32767 or below -32768 as
// 16 bits): it lowers the gain of the whole frame, both channels alike, at once, so that the
// sample lands just under full scale (tables::playerOutput.limiterHeadroomSteps), and returns to full gain
// over the following milliseconds (tables::playerOutput.limiterReleasePerMs). A stream that never goes past
// full scale passes untouched: at gain 1 a 16-bit sample s, given as s / 32768, comes out as s again, so
// 16-bit decoders stay bit-exact; at another gain the result is s x gain rounded to the nearest step. Thread
// rule: one thread at a time (the refill thread); the limiter's state runs on across tracks, so a track that
// follows another without a gap is limited as one stream.
#pragma once

#include <cstdint>

namespace audio {

class OutputStage {
  public:
    explicit OutputStage(long sampleRate);

    // Writes `frames` stereo frames of `input`, scaled by `gain`, as 16-bit samples to `output`.
    void process(const float* input, long frames, float gain, std::int16_t* output);
    // Back to full gain: a stream starts afresh.
    void reset() { depth = 0; }
    // The gain the limiter holds now (1 when it does not act).
    float limiterGain() const { return 1.0f - depth; }

  private:
    float depth = 0; // how far under full gain the limiter holds the stream
    float releasePerFrame;
};

} // namespace audio
