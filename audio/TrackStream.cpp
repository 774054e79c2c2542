/*
 * Turns a decoder's output, whatever its rate and channel count, into stereo float frames at one
 * output rate. read serves what decodeAhead stored first, then decodes more: through readResampled
 * when there is a resampler, else through readAtOwnRate. readResampled draws its own input through
 * readAtOwnRate as well, so mono is spread to stereo in that one place. Vector sizes and
 * aheadTaken count floats, two to a frame, while inputTaken counts frames.
 */
#include "audio/TrackStream.h"

#include <algorithm>

namespace audio {

namespace {

// Frames the resampler is fed at a time.
constexpr long resamplerBlock = 1024;

// Spreads `frames` mono samples at the start of `samples` over both channels, in place.
void spreadMono(float* samples, long frames) {
    // Runs from the last frame down because the pairs overwrite their source: with 3 frames,
    // sample 2 goes to 4 and 5, sample 1 to 2 and 3, sample 0 to 0 and 1. Going up, the first step
    // would destroy sample 1.
    for (long i = frames - 1; i >= 0; --i) samples[2 * i] = samples[2 * i + 1] = samples[i];
}

} // namespace

std::unique_ptr<TrackStream> TrackStream::open(const std::string& path, long outputRate,
                                               const std::atomic<bool>* cancel, std::string& reason) {
    std::unique_ptr<Decoder> decoder =
        openDecoder(path.c_str(), DecoderOptions{outputRate, cancel, true}, reason);
    if (decoder == nullptr) return nullptr;
    std::unique_ptr<TrackStream> stream(new TrackStream(std::move(decoder), outputRate));
    if (stream->resampler != nullptr && !stream->resampler->ok()) {
        reason = "its sample rate of " + std::to_string(stream->decoder->rate()) + " Hz cannot be converted";
        return nullptr;
    }
    stream->path = path;
    return stream;
}

TrackStream::TrackStream(std::unique_ptr<Decoder> opened, long outputRate) : decoder(std::move(opened)) {
    if (decoder->rate() != outputRate)
        resampler = std::make_unique<Resampler>(static_cast<double>(decoder->rate()),
                                                static_cast<double>(outputRate), 2);
}

std::int64_t TrackStream::lengthMicroseconds() const {
    return decoder->frames() * 1000000 / decoder->rate();
}

bool TrackStream::finished() const {
    // Frames still held in ahead or inside the resampler keep the track unfinished after the
    // decoder has ended.
    return aheadTaken == ahead.size() && decoder->finished() && (resampler == nullptr || drained);
}

void TrackStream::decodeAhead(long frames) {
    // Call this once, before the first read: it overwrites ahead from the start and leaves
    // aheadTaken as it is.
    ahead.resize(static_cast<std::size_t>(frames) * 2);
    long got = 0;
    while (got < frames) {
        const long n = resampler ? readResampled(ahead.data() + 2 * got, frames - got)
                                 : readAtOwnRate(ahead.data() + 2 * got, frames - got);
        if (n == 0) break;
        got += n;
    }
    ahead.resize(static_cast<std::size_t>(got) * 2);
}

long TrackStream::read(float* into, long frames) {
    // With 1024 frames ahead and 1500 asked, 1024 are copied and the other 476 are decoded to into
    // + 2048.
    const long early = std::min<long>(frames, static_cast<long>(ahead.size() - aheadTaken) / 2);
    if (early > 0) { // what was decoded ahead comes first
        std::copy_n(ahead.begin() + static_cast<long>(aheadTaken), early * 2, into);
        aheadTaken += static_cast<std::size_t>(early) * 2;
    }
    if (early == frames) return frames;
    return early + (resampler ? readResampled(into + 2 * early, frames - early)
                              : readAtOwnRate(into + 2 * early, frames - early));
}

// A read that comes short without the end is damage the decoder cut off: it ends the read, so
// one read never does more than one bounded read of it.
long TrackStream::readAtOwnRate(float* into, long frames) {
    long written = 0;
    while (written < frames && !decoder->finished()) {
        const long asked = frames - written;
        const long n = decoder->readFloat(into + 2 * written, asked);
        if (decoder->channels() == 1) spreadMono(into + 2 * written, n);
        written += n;
        if (n < asked && !decoder->finished()) break;
    }
    return written;
}

long TrackStream::readResampled(float* into, long frames) {
    long written = 0;
    inputCut = false;
    while (written < frames) {
        // New input is decoded only once the old is used up, and not again in this call after a
        // cut; the next call clears inputCut and tries further on.
        if (inputTaken * 2 >= input.size() && !decoder->finished() && !inputCut) {
            input.resize(static_cast<std::size_t>(resamplerBlock) * 2);
            const long n = readAtOwnRate(input.data(), resamplerBlock);
            input.resize(static_cast<std::size_t>(n) * 2);
            inputTaken = 0;
            inputCut = n < resamplerBlock && !decoder->finished();
        }
        const std::size_t left = input.size() / 2 - inputTaken;
        std::size_t used = 0, made = 0;
        // The resampler is drained only after its last input. drained rises when a drain yields
        // nothing, so a tail longer than the room left continues in the next read.
        if (left > 0)
            made = resampler->process(input.data() + 2 * inputTaken, left, used, into + 2 * written,
                                      static_cast<std::size_t>(frames - written));
        else if (decoder->finished() && !drained)
            drained = (made = resampler->drain(into + 2 * written,
                                               static_cast<std::size_t>(frames - written))) == 0;
        inputTaken += used;
        written += static_cast<long>(made);
        if (used == 0 && made == 0) break; // cut short, drained, or nothing more to give now
    }
    return written;
}

} // namespace audio
