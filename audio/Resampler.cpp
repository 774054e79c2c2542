/*
 * Converts interleaved float frames through one libsoxr stream: blocks pass through process in
 * order, then repeated drain calls empty the filter.
 */
#include "audio/Resampler.h"

#include <soxr.h>

namespace audio {

Resampler::Resampler(double inputRate, double outputRate, int channels) {
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    state =
        soxr_create(inputRate, outputRate, static_cast<unsigned>(channels), &error, &io, &quality, &runtime);
    // A null state is what ok() tests, and it makes process and drain give 0.
    if (error != nullptr) state = nullptr;
}

Resampler::~Resampler() {
    if (state != nullptr) soxr_delete(state);
}

std::size_t Resampler::process(const float* input, std::size_t inputFrames, std::size_t& used, float* output,
                               std::size_t outputFrames) {
    std::size_t written = 0;
    used = 0;
    // An empty block stops here, since a null input pointer would tell libsoxr that the stream is
    // over.
    if (state == nullptr || inputFrames == 0) return 0;
    // Writing 0 frames while taking input is normal as the filter fills.
    if (soxr_process(state, input, inputFrames, &used, output, outputFrames, &written) != nullptr) return 0;
    return written;
}

std::size_t Resampler::drain(float* output, std::size_t outputFrames) {
    std::size_t written = 0;
    if (state == nullptr) return 0;
    // Null input marks the end of the stream, so no process call may follow.
    if (soxr_process(state, nullptr, 0, nullptr, output, outputFrames, &written) != nullptr) return 0;
    return written;
}

} // namespace audio
