/*
 * Does for the back ends what they share: picking the format, checking the opened decoder and
 * bounding its playing time. openDecoder passes one source from the sniff to the chosen row's
 * open, then sets the bound in frames. Each later read goes through the back end's decode, fades
 * the frames near the limit and counts them in `given`.
 */
#include "audio/decoders/Decoder.h"

#include "audio/decoders/TrackFormat.h"
#include "platform/Files.h"
#include "tables/DecoderTable.h"

#include <algorithm>
#include <cmath>

namespace audio {

long Decoder::read(std::int16_t* into, long count) {
    if (done || count <= 0) return 0;
    // Leaves at least one frame to ask for, since reaching the limit has already set `done`.
    if (limit > 0) count = static_cast<long>(std::min<std::int64_t>(count, limit - given));
    const long n = std::max(decode(into, count), 0L);
    if (limit > 0) {
        // Must come before `given` moves on: the fade takes it as the index of the first frame in
        // `into`.
        fadeOut(into, n);
        given += n;
        if (given >= limit) end();
    }
    return n;
}

void Decoder::bound(std::int64_t maxFrames, std::int64_t fadeFrames) {
    // At least 1, because read takes a limit of 0 as no bound.
    limit = std::max<std::int64_t>(maxFrames, 1);
    fade = std::clamp<std::int64_t>(fadeFrames, 0, limit);
    length = std::min(length, limit);
}

// The frames of the fade among the `count` read from `given` on, scaled down straight to silence.
void Decoder::fadeOut(std::int16_t* into, long count) const {
    for (std::int64_t frame = std::max(given, limit - fade); frame < given + count; ++frame) {
        // With limit 100 and fade 4, frames 96 to 99 get gains of 4/5, 3/5, 2/5 and 1/5.
        const double gain = static_cast<double>(limit - frame) / static_cast<double>(fade + 1);
        std::int16_t* values = into + (frame - given) * channelCount;
        for (int c = 0; c < channelCount; ++c)
            values[c] = static_cast<std::int16_t>(std::lround(values[c] * gain));
    }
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
    // Asked before the null format: a called-off read gives no bytes, which could pass for an
    // unknown format.
    if (source->calledOff()) {
        reason = "the open was called off";
        return nullptr;
    }
    if (format == nullptr) {
        reason = what + ", not a track: Glasswing plays " + playedFormats();
        return nullptr;
    }
    std::unique_ptr<Decoder> decoder = format->open(std::move(source), options, reason);
    // `source` has been moved from by now, so the flag is read from the options; it replaces the
    // library's reason.
    if (decoder == nullptr && options.cancel != nullptr && *options.cancel)
        reason = "the open was called off";
    if (decoder != nullptr && !formatPlayable(*decoder, reason)) decoder.reset();
    if (decoder != nullptr)
        decoder->bound(options.maxSeconds * decoder->rate(),
                       std::min(tables::trackPlayLimits.fadeSeconds, options.maxSeconds) * decoder->rate());
    return decoder;
}

} // namespace audio
