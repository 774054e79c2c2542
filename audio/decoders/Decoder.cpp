#include "audio/decoders/Decoder.h"

#include "audio/decoders/TrackFormat.h"
#include "platform/Files.h"
#include "tables/DecoderTable.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

void scale(std::int16_t& value, double gain) {
    value = static_cast<std::int16_t>(std::lround(value * gain));
}

void scale(float& value, double gain) {
    value = static_cast<float>(value * gain);
}

} // namespace

long Decoder::read(std::int16_t* into, long count) {
    if (done || count <= 0) return 0;
    return passed(into, std::max(decode(into, bounded(count)), 0L));
}

long Decoder::readFloat(float* into, long count) {
    if (done || count <= 0) return 0;
    return passed(into, std::max(decodeFloat(into, bounded(count)), 0L));
}

long Decoder::bounded(long count) const {
    return limit > 0 ? static_cast<long>(std::min<std::int64_t>(count, limit - given)) : count;
}

void Decoder::bound(std::int64_t maxFrames, std::int64_t fadeFrames) {
    limit = std::max<std::int64_t>(maxFrames, 1);
    fade = std::clamp<std::int64_t>(fadeFrames, 0, limit);
    length = std::min(length, limit);
}

// The frames of the fade among the `count` read from `given` on are scaled down straight to
// silence.
template <typename Sample> long Decoder::passed(Sample* into, long count) {
    if (limit <= 0) return count;
    for (std::int64_t frame = std::max(given, limit - fade); frame < given + count; ++frame) {
        const double gain = static_cast<double>(limit - frame) / static_cast<double>(fade + 1);
        Sample* values = into + (frame - given) * channelCount;
        for (int c = 0; c < channelCount; ++c) scale(values[c], gain);
    }
    given += count;
    if (given >= limit) end();
    return count;
}

long Decoder::decodeFloat(float* into, long count) {
    sixteenBits.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(channelCount));
    const long n = decode(sixteenBits.data(), count);
    for (long i = 0; i < n * channelCount; ++i)
        into[i] = static_cast<float>(sixteenBits[static_cast<std::size_t>(i)]) / 32768.0f;
    return n;
}

void Decoder::fail(std::string reason) {
    done = true;
    failure = std::move(reason);
}

namespace {

bool formatPlayable(const Decoder& decoder, std::string& reason) {
    const tables::TrackFormatLimits& limits = tables::trackFormatLimits;
    if (decoder.channels() < limits.minChannels || decoder.channels() > limits.maxChannels) {
        reason = std::to_string(decoder.channels()) + " channels; only mono and stereo tracks play";
        return false;
    }
    if (decoder.rate() < limits.minRate || decoder.rate() > limits.maxRate) {
        reason = "a sample rate of " + std::to_string(decoder.rate()) + " Hz; tracks play at " +
                 std::to_string(limits.minRate) + " to " + std::to_string(limits.maxRate) + " Hz";
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<Decoder> openDecoder(const char* path, const DecoderOptions& options, std::string& reason) {
    std::FILE* file = options.resolvedPath ? platform::openResolvedFile(path, reason)
                                           : platform::openRegularFile(path, reason);
    if (file == nullptr) return nullptr;
    auto source = std::make_unique<DecoderSource>(file, options.cancel);
    std::string what;
    const DecoderFormat* format = sniffTrackFormat(*source, what);
    if (source->calledOff()) {
        reason = "the open was called off";
        return nullptr;
    }
    if (format == nullptr) {
        reason = what + ", not a track: Glasswing plays " + playedFormats();
        return nullptr;
    }
    std::unique_ptr<Decoder> decoder = format->open(std::move(source), options, reason);
    if (decoder == nullptr && options.cancel != nullptr && *options.cancel)
        reason = "the open was called off";
    if (decoder != nullptr && !formatPlayable(*decoder, reason)) decoder.reset();
    if (decoder != nullptr)
        decoder->bound(options.maxSeconds * decoder->rate(),
                       std::min(tables::trackPlayLimits.fadeSeconds, options.maxSeconds) * decoder->rate());
    return decoder;
}

} // namespace audio
