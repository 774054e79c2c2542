/*
 * Builds the expected sound of a track from small conversions: raw 16-bit bytes become floats,
 * mono becomes interleaved stereo, and the result is resampled to the output rate. oggReference
 * runs that chain on a decoded file, and delivered turns such floats back into 16-bit bytes
 * through a stage the caller owns and may reuse. moduleAsPlayed needs no conversion and makes its
 * own stage.
 */
#include "tests/support/PlayerReference.h"

#include "audio/Resampler.h"
#include "tests/support/ModuleRender.h"

#include <cstring>
#include <vorbis/vorbisfile.h>

namespace testsupport {

std::vector<float> floatsOf(const std::string& pcm16) {
    std::vector<std::int16_t> samples(pcm16.size() / 2);
    // Copied rather than cast, since a string's bytes need not be aligned for 16-bit access. An
    // odd last byte is dropped: 5 bytes give 2 samples.
    std::memcpy(samples.data(), pcm16.data(), samples.size() * 2);
    std::vector<float> out(samples.size());
    // Maps -32768 to exactly -1 and 32767 to just under 1.
    for (std::size_t i = 0; i < samples.size(); ++i) out[i] = static_cast<float>(samples[i]) / 32768.0f;
    return out;
}

std::vector<float> stereoOf(const std::vector<float>& samples, int channels) {
    if (channels == 2) return samples;
    std::vector<float> out(samples.size() * 2);
    // Mono sample 3 fills slots 6 and 7.
    for (std::size_t i = 0; i < samples.size(); ++i) out[2 * i] = out[2 * i + 1] = samples[i];
    return out;
}

std::vector<float> atRate(const std::vector<float>& samples, long rate, long outputRate) {
    if (rate == outputRate) return samples;
    audio::Resampler resampler(static_cast<double>(rate), static_cast<double>(outputRate), 2);
    constexpr std::size_t block = 4096;
    std::vector<float> out, piece(block * 2);
    const std::size_t frames = samples.size() / 2;
    for (std::size_t at = 0; at < frames;) {
        std::size_t used = 0;
        const std::size_t n =
            resampler.process(samples.data() + 2 * at, frames - at, used, piece.data(), block);
        out.insert(out.end(), piece.begin(), piece.begin() + static_cast<long>(2 * n));
        // Input advances by the frames consumed, not by the n produced; the two differ whenever
        // the rates do.
        at += used;
    }
    for (std::size_t n; (n = resampler.drain(piece.data(), block)) > 0;)
        out.insert(out.end(), piece.begin(), piece.begin() + static_cast<long>(2 * n));
    return out;
}

std::string delivered(const std::vector<float>& samples, float gain, audio::OutputStage& stage) {
    std::vector<std::int16_t> out(samples.size());
    stage.process(samples.data(), static_cast<long>(samples.size() / 2), gain, out.data());
    return std::string(reinterpret_cast<const char*>(out.data()), out.size() * 2);
}

std::vector<std::int16_t> moduleAsPlayed(const std::string& bytes, long rate) {
    const std::vector<float> render = renderModuleFloat(bytes, rate);
    audio::OutputStage stage(rate);
    std::vector<std::int16_t> out(render.size());
    stage.process(render.data(), static_cast<long>(render.size() / 2), 1.0f, out.data());
    return out;
}

std::vector<float> oggReference(const std::string& path, long outputRate) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return {};
    const vorbis_info* info = ov_info(&file, -1);
    // Copied out now, because info points into state that ov_clear frees.
    const int channels = info->channels;
    const long rate = info->rate;
    std::string pcm;
    char buffer[4096];
    int link = 0;
    // Asks for little-endian, 16-bit, signed samples. A negative result reports a gap or bad data
    // and is skipped; only 0, the end, stops the loop.
    for (long n; (n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &link)) != 0;)
        if (n > 0) pcm.append(buffer, static_cast<std::size_t>(n));
    ov_clear(&file);
    return atRate(stereoOf(floatsOf(pcm), channels), rate, outputRate);
}

} // namespace testsupport
