// The Ogg Opus back end, over libopusfile: every stream decoded to stereo at 48 kHz with
// op_read_stereo (mono is duplicated, more channels downmixed by the library), gaps (OP_HOLE)
// skipped, any other error the end of the track. Like Vorbis, a file read on for
// tables::trackScanLimits without an Ogg page is refused, or ends there while it plays.
#include "audio/decoders/BackEnds.h"
#include "audio/decoders/PagedSource.h"
#include "tables/DecoderTable.h"

#include <opus/opusfile.h>

namespace audio {
namespace {

// The library takes 0 as the plain end of the file and a negative value as a failed read. So an
// empty read counts as the end only when no page limit, file error or call-off explains it.
int readSource(void* source, unsigned char* into, int bytes) {
    auto* s = static_cast<PagedSource*>(source);
    const std::size_t n = s->read(into, static_cast<std::size_t>(bytes));
    return n == 0 && (s->pageless() || s->file.failed() || s->file.calledOff()) ? -1 : static_cast<int>(n);
}

int seekSource(void* source, opus_int64 offset, int whence) {
    // Seeks bypass PagedSource's count, so bytes read before and after a jump add up until a read
    // holds a page mark.
    return static_cast<PagedSource*>(source)->file.seek(offset, whence) ? 0 : -1;
}

opus_int64 tellSource(void* source) {
    return static_cast<PagedSource*>(source)->file.tell();
}

const char* openError(int code) {
    switch (code) {
    case OP_EREAD:
        return "the file cannot be read";
    case OP_ENOTFORMAT:
        return "not an Ogg Opus stream";
    case OP_EVERSION:
        return "unsupported Opus version";
    case OP_EBADHEADER:
        return "damaged Opus headers";
    case OP_EBADLINK:
    case OP_EBADTIMESTAMP:
        return "a damaged Opus stream";
    default:
        return "the Opus decoder cannot open it";
    }
}

const char* readError(int code) {
    switch (code) {
    case OP_EREAD:
        return "the file cannot be read";
    case OP_EBADPACKET:
        return "a damaged Opus packet";
    case OP_EBADLINK:
        return "a damaged link in the Opus stream";
    default:
        return "damaged Opus data";
    }
}

class OpusDecoder final : public Decoder {
  public:
    // The parameter is already moved from when `paged` is built, hence this->source. `paged` keeps
    // a reference to it, so `source` must stay declared first.
    explicit OpusDecoder(std::unique_ptr<DecoderSource> source)
        : source(std::move(source)), paged(*this->source) {}
    ~OpusDecoder() override { op_free(file); }

    bool open(std::string& reason) {
        // With no close callback, op_free leaves the source alone; the unique_ptr frees it
        // afterwards.
        const OpusFileCallbacks callbacks{readSource, seekSource, tellSource, nullptr};
        int code = 0;
        file = op_open_callbacks(&paged, &callbacks, nullptr, 0, &code);
        if (file == nullptr) {
            // The page limit reaches the library as a mere failed read, so it is asked about
            // before the code is put into words.
            reason = paged.pageless() ? PagedSource::pagelessReason() : openError(code);
            return false;
        }
        sampleRate = tables::decoderTable.opusRate;
        channelCount = 2;
        const opus_int64 total = op_pcm_total(file, -1);
        length = total > 0 ? total : 0;
        formatName = "Ogg Opus";
        return true;
    }

  protected:
    long decode(std::int16_t* into, long count) override {
        long written = 0;
        int gaps = 0;
        while (written < count) {
            // `written` and the result count stereo frames, but the library wants the room left in
            // single samples. With count 4096 and 960 frames written, it writes from into + 1920
            // with room for 6272 samples.
            const int n = op_read_stereo(file, into + 2 * written, static_cast<int>(2 * (count - written)));
            if (n == OP_HOLE) {
                // Bounds the loop on a stream of nothing but gaps. The frames so far are returned
                // without ending the track, and the next call counts from 0 again.
                if (++gaps > tables::decoderTable.maxGapsPerRead) break;
                continue;
            }
            if (n < 0) {
                // Frames decoded earlier in this call are still returned, here and at the end of
                // the stream.
                fail(paged.pageless() ? PagedSource::pagelessReason() : readError(n));
                break;
            }
            if (n == 0) {
                end();
                break;
            }
            written += n;
        }
        return written;
    }

  private:
    std::unique_ptr<DecoderSource> source;
    PagedSource paged;
    OggOpusFile* file = nullptr;
};

} // namespace

std::unique_ptr<Decoder> openOpus(std::unique_ptr<DecoderSource> source, std::string& reason) {
    auto decoder = std::make_unique<OpusDecoder>(std::move(source));
    // On failure the decoder goes, and the source it took over with it; only `reason` is left to
    // the caller.
    if (!decoder->open(reason)) return nullptr;
    return decoder;
}

// Its row of the list of formats (BackEnds.h).
extern const DecoderFormat opusFormat{
    "Ogg Opus", tables::oggSniffBytes,
    [](const FileHead& head) { return head.oggPacketStartsWith("OpusHead"); },
    [](std::unique_ptr<DecoderSource> source, const DecoderOptions&, std::string& reason) {
        return openOpus(std::move(source), reason);
    }};

} // namespace audio
