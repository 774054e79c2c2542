// A track's samples brought from its own rate to the output's, over libsoxr at its high quality
// (SOXR_HQ, one thread): interleaved 32-bit float frames in, the same channels out.
//
// The resampler is fed in pieces of any size and gives the same samples as for the whole track at
// once (the player feeds it block by block, a reference decode all of it). Once the input is
// over, `drain` hands out what the filter still holds, until it gives nothing more.
// Thread rule: one thread at a time per resampler. Limits: the rates are those a decoder accepts
// (tables::trackFormatLimits); a rate libsoxr refuses leaves the resampler unusable (ok() false).
#pragma once

#include <cstddef>

struct soxr;

namespace audio {

class Resampler {
  public:
    Resampler(double inputRate, double outputRate, int channels);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    bool ok() const { return state != nullptr; }
    // Takes up to `inputFrames` frames of `input` (how many it took goes to `used`) and writes up
    // to `outputFrames` frames to `output`; returns how many it wrote.
    std::size_t process(const float* input, std::size_t inputFrames, std::size_t& used, float* output,
                        std::size_t outputFrames);
    // After the last input: up to `outputFrames` of what the filter still holds; 0 once it is empty.
    std::size_t drain(float* output, std::size_t outputFrames);

  private:
    soxr* state = nullptr;
};

} // namespace audio
