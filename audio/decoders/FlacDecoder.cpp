// The FLAC back end, over libFLAC's stream decoder (native FLAC or FLAC in Ogg): whole frames
// decoded into a queue that reads drain. Samples of other depths than 16 bits are scaled to 16
// (shifted, without dither: a 24-bit master plays as its upper 16 bits). A frame whose channel
// count or depth differs from the stream's is damage and ends the track with a reason, and so does
// a stretch of tables::trackScanLimits read without a frame (zeros appended, which libFLAC would
// otherwise search through for a frame's sync code to the file's end).
#include "audio/decoders/BackEnds.h"
#include "tables/DecoderTable.h"

#include <FLAC/stream_decoder.h>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace audio {
namespace {

constexpr int outputBits = 16;

DecoderSource& sourceOf(void* client);
// Counts bytes read past the metadata without a frame of audio; false once there are too many.
bool audioInReach(void* client, std::size_t bytes);

FLAC__StreamDecoderReadStatus readSource(const FLAC__StreamDecoder*, FLAC__byte into[], size_t* bytes,
                                         void* client) {
    DecoderSource& source = sourceOf(client);
    if (source.calledOff()) return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    *bytes = source.read(into, *bytes);
    if (!audioInReach(client, *bytes)) return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    if (*bytes > 0) return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
    return source.failed() ? FLAC__STREAM_DECODER_READ_STATUS_ABORT
                           : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
}

FLAC__StreamDecoderSeekStatus seekSource(const FLAC__StreamDecoder*, FLAC__uint64 offset, void* client) {
    return sourceOf(client).seek(static_cast<std::int64_t>(offset), SEEK_SET)
               ? FLAC__STREAM_DECODER_SEEK_STATUS_OK
               : FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
}

FLAC__StreamDecoderTellStatus tellSource(const FLAC__StreamDecoder*, FLAC__uint64* offset, void* client) {
    const std::int64_t at = sourceOf(client).tell();
    if (at < 0) return FLAC__STREAM_DECODER_TELL_STATUS_ERROR;
    *offset = static_cast<FLAC__uint64>(at);
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderLengthStatus lengthSource(const FLAC__StreamDecoder*, FLAC__uint64* length, void* client) {
    const std::int64_t size = sourceOf(client).size();
    if (size < 0) return FLAC__STREAM_DECODER_LENGTH_STATUS_ERROR;
    *length = static_cast<FLAC__uint64>(size);
    return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
}

FLAC__bool sourceAtEnd(const FLAC__StreamDecoder*, void* client) {
    return sourceOf(client).atEnd();
}

class FlacDecoder final : public Decoder {
  public:
    explicit FlacDecoder(std::unique_ptr<DecoderSource> source) : source(std::move(source)) {}
    ~FlacDecoder() override {
        if (decoder != nullptr) FLAC__stream_decoder_delete(decoder); // finishes it first
    }

    bool open(bool ogg, std::string& reason);
    DecoderSource& input() { return *source; }
    bool countWithoutAudio(std::size_t bytes) {
        if (!pastMetadata) return true;
        sinceAudio += static_cast<long>(bytes);
        if (sinceAudio <= tables::trackScanLimits.bytesWithoutPage) return true;
        damage = "more than " + std::to_string(tables::trackScanLimits.bytesWithoutPage >> 20) +
                 " MiB without FLAC audio";
        return false;
    }

  protected:
    long decode(std::int16_t* into, long count) override;

  private:
    std::unique_ptr<DecoderSource> source;
    FLAC__StreamDecoder* decoder = nullptr;
    int bits = 0;
    bool haveInfo = false;
    std::string damage; // why the write or read callback stopped the decoder
    // Bytes read since the last frame of audio, counted once the metadata is read (a picture
    // block there may be large).
    bool pastMetadata = false;
    long sinceAudio = 0;
    std::vector<std::int16_t> queue;
    std::size_t queued = 0; // values of `queue` already read

    static FLAC__StreamDecoderWriteStatus write(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                const FLAC__int32* const buffer[], void* client);
    static void metadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* client);
    static void error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}
    std::string stateInWords() const {
        return std::string("FLAC decoder: ") +
               FLAC__StreamDecoderStateString[FLAC__stream_decoder_get_state(decoder)];
    }
};

DecoderSource& sourceOf(void* client) {
    return static_cast<FlacDecoder*>(client)->input();
}

bool audioInReach(void* client, std::size_t bytes) {
    return static_cast<FlacDecoder*>(client)->countWithoutAudio(bytes);
}

// Damaged frames may hold values beyond their depth: they are clipped, never wrapped.
std::int16_t toSixteenBits(FLAC__int32 sample, int bits) {
    const std::int64_t wide = sample;
    const std::int64_t scaled =
        bits >= outputBits ? wide >> (bits - outputBits) : wide * (1 << (outputBits - bits));
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(scaled, INT16_MIN, INT16_MAX));
}

FLAC__StreamDecoderWriteStatus FlacDecoder::write(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                  const FLAC__int32* const buffer[], void* client) {
    auto* self = static_cast<FlacDecoder*>(client);
    const FLAC__FrameHeader& header = frame->header;
    if (static_cast<int>(header.channels) != self->channelCount ||
        static_cast<int>(header.bits_per_sample) != self->bits) {
        self->damage = "a FLAC frame changes the channel count or sample depth";
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    self->sinceAudio = 0;
    for (unsigned i = 0; i < header.blocksize; ++i)
        for (int c = 0; c < self->channelCount; ++c)
            self->queue.push_back(toSixteenBits(buffer[c][i], self->bits));
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void FlacDecoder::metadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* client) {
    auto* self = static_cast<FlacDecoder*>(client);
    if (block->type != FLAC__METADATA_TYPE_STREAMINFO) return;
    const FLAC__StreamMetadata_StreamInfo& info = block->data.stream_info;
    self->sampleRate = static_cast<long>(info.sample_rate);
    self->channelCount = static_cast<int>(info.channels);
    self->bits = static_cast<int>(info.bits_per_sample);
    self->length = static_cast<std::int64_t>(info.total_samples);
    self->haveInfo = true;
}

bool FlacDecoder::open(bool ogg, std::string& reason) {
    decoder = FLAC__stream_decoder_new();
    if (decoder == nullptr) {
        reason = "out of memory for the FLAC decoder";
        return false;
    }
    auto init = ogg ? FLAC__stream_decoder_init_ogg_stream : FLAC__stream_decoder_init_stream;
    const FLAC__StreamDecoderInitStatus status = init(
        decoder, readSource, seekSource, tellSource, lengthSource, sourceAtEnd, write, metadata, error, this);
    if (status != FLAC__STREAM_DECODER_INIT_STATUS_OK) {
        reason = std::string("FLAC decoder: ") + FLAC__StreamDecoderInitStatusString[status];
        return false;
    }
    if (!FLAC__stream_decoder_process_until_end_of_metadata(decoder)) {
        reason = stateInWords();
        return false;
    }
    if (!haveInfo) {
        reason = "a FLAC stream without its stream information";
        return false;
    }
    pastMetadata = true;
    formatName = ogg ? "Ogg FLAC" : "FLAC";
    return true;
}

long FlacDecoder::decode(std::int16_t* into, long count) {
    const std::size_t wanted = static_cast<std::size_t>(count) * static_cast<std::size_t>(channelCount);
    std::size_t written = 0;
    int fruitless = 0;
    while (written < wanted) {
        if (queued < queue.size()) {
            const std::size_t n = std::min(wanted - written, queue.size() - queued);
            std::copy_n(queue.begin() + static_cast<std::ptrdiff_t>(queued), n, into + written);
            written += n, queued += n;
            continue;
        }
        queue.clear(), queued = 0;
        if (FLAC__stream_decoder_get_state(decoder) == FLAC__STREAM_DECODER_END_OF_STREAM) {
            end();
            break;
        }
        if (!FLAC__stream_decoder_process_single(decoder) || !damage.empty()) {
            fail(!damage.empty() ? damage : stateInWords());
            break;
        }
        if (queue.empty() && ++fruitless > tables::decoderTable.maxGapsPerRead) break;
    }
    return static_cast<long>(written / static_cast<std::size_t>(channelCount));
}

} // namespace

std::unique_ptr<Decoder> openFlac(std::unique_ptr<DecoderSource> source, bool ogg, std::string& reason) {
    auto decoder = std::make_unique<FlacDecoder>(std::move(source));
    if (!decoder->open(ogg, reason)) return nullptr;
    return decoder;
}

// Its rows of the list of formats (BackEnds.h): native FLAC, behind its mark (after an ID3v2
// tag, which some taggers put in front), and FLAC in Ogg.
namespace {

bool nativeFlac(const FileHead& head) {
    if (head.startsWith(0, "fLaC")) return true;
    if (!head.startsWith(0, "ID3")) return false;
    unsigned char mark[4] = {};
    return head.source.seek(static_cast<std::int64_t>(head.afterId3()), SEEK_SET) &&
           head.source.read(mark, sizeof mark) == sizeof mark &&
           std::string_view(reinterpret_cast<const char*>(mark), sizeof mark) == "fLaC";
}

} // namespace

extern const DecoderFormat flacFormat{
    "FLAC", tables::flacSniffBytes, nativeFlac,
    [](std::unique_ptr<DecoderSource> source, const DecoderOptions&, std::string& reason) {
        return openFlac(std::move(source), false, reason);
    }};
extern const DecoderFormat oggFlacFormat{
    "FLAC", tables::oggSniffBytes,
    [](const FileHead& head) {
        return head.oggPacketStartsWith("\x7f"
                                        "FLAC");
    },
    [](std::unique_ptr<DecoderSource> source, const DecoderOptions&, std::string& reason) {
        return openFlac(std::move(source), true, reason);
    }};

} // namespace audio
