#include "audio/decoders/Decoder.h"

#include "audio/decoders/TrackFormat.h"
#include "platform/Files.h"
#include "tables/DecoderTable.h"

namespace audio {

long Decoder::read(std::int16_t* into, long count) {
    if (done || count <= 0) return 0;
    const long n = decode(into, count);
    return n < 0 ? 0 : n;
}

long Decoder::readFloat(float* into, long count) {
    if (done || count <= 0) return 0;
    const long n = decodeFloat(into, count);
    return n < 0 ? 0 : n;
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
    std::FILE* file = platform::openRegularFile(path, reason);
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
    return decoder;
}

} // namespace audio
