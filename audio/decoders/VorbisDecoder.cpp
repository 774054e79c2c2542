// The Ogg Vorbis back end, over libvorbisfile as the track player has always used it: ov_read to
// 16-bit samples, gaps (OV_HOLE) skipped, any other error the end of the track, and a later link
// of a chained stream that changes the rate or channel count the end too.
// A file whose reads go on for tables::trackScanLimits without an Ogg page is refused, and a
// track that runs into such a stretch while playing ends there, so that no scan of appended
// garbage (gigabytes of zeros, say) holds the decoder.
#include "audio/decoders/BackEnds.h"
#include "audio/decoders/PagedSource.h"
#include "tables/DecoderTable.h"

#include <bit>
#include <cerrno>
#include <limits>
#include <vorbis/vorbisfile.h>

namespace audio {
namespace {

// A read that fails (errno set) ends libvorbisfile's scan at once, in the open and later alike.
size_t readSource(void* into, size_t size, size_t count, void* source) {
    auto* s = static_cast<PagedSource*>(source);
    if (size == 0) return 0;
    const std::size_t bytes = s->read(into, size * count);
    if (s->pageless()) errno = EILSEQ;
    return bytes / size;
}

int seekSource(void* source, ogg_int64_t offset, int whence) {
    return static_cast<PagedSource*>(source)->file.seek(offset, whence) ? 0 : -1;
}

long tellSource(void* source) {
    return static_cast<long>(static_cast<PagedSource*>(source)->file.tell());
}

const char* openError(int code) {
    switch (code) {
    case OV_EREAD:
        return "the file cannot be read";
    case OV_ENOTVORBIS:
        return "not an Ogg Vorbis stream";
    case OV_EVERSION:
        return "unsupported Vorbis version";
    case OV_EBADHEADER:
        return "damaged Vorbis headers";
    default:
        return "the Vorbis decoder cannot open it";
    }
}

const char* readError(long code) {
    switch (code) {
    case OV_EREAD:
        return "the file cannot be read";
    case OV_EBADLINK:
        return "a damaged link in the Vorbis stream";
    default:
        return "damaged Vorbis data";
    }
}

class VorbisDecoder final : public Decoder {
  public:
    explicit VorbisDecoder(std::unique_ptr<DecoderSource> source)
        : source(std::move(source)), paged(*this->source) {}
    ~VorbisDecoder() override {
        if (opened) ov_clear(&file);
    }

    bool open(std::string& reason) {
        // libvorbisfile's tell callback returns a long, 32 bits on Windows: past 2 GiB its search
        // for the stream's end would go round for ever there.
        if (source->size() > std::numeric_limits<long>::max()) {
            reason = "larger than libvorbisfile can read on this system (" +
                     std::to_string(std::numeric_limits<long>::max() >> 20) + " MiB)";
            return false;
        }
        const ov_callbacks callbacks{readSource, seekSource, nullptr, tellSource};
        if (int code = ov_open_callbacks(&paged, &file, nullptr, 0, callbacks); code != 0) {
            reason = paged.pageless() ? PagedSource::pagelessReason() : openError(code);
            return false;
        }
        opened = true;
        const vorbis_info* info = ov_info(&file, -1);
        if (info == nullptr) {
            reason = "no stream information";
            return false;
        }
        sampleRate = info->rate;
        channelCount = info->channels;
        const ogg_int64_t total = ov_pcm_total(&file, -1);
        length = total > 0 ? total : 0;
        formatName = "Ogg Vorbis";
        return true;
    }

  protected:
    long decode(std::int16_t* into, long count) override {
        const long frameBytes = 2L * channelCount, wanted = count * frameBytes;
        constexpr int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
        long written = 0;
        int gaps = 0;
        while (written < wanted) {
            int at = currentLink;
            const long n = ov_read(&file, reinterpret_cast<char*>(into) + written,
                                   static_cast<int>(wanted - written), bigEndian, 2, 1, &at);
            if (n == OV_HOLE) {
                if (++gaps > tables::decoderTable.maxGapsPerRead) break;
                continue;
            }
            if (n < 0) {
                fail(paged.pageless() ? PagedSource::pagelessReason() : readError(n));
                break;
            }
            if (n == 0 || !sameFormat(at)) {
                end();
                break;
            }
            written += n;
        }
        return written / frameBytes;
    }

  private:
    std::unique_ptr<DecoderSource> source;
    PagedSource paged;
    OggVorbis_File file{};
    bool opened = false;
    int currentLink = 0;

    bool sameFormat(int link) {
        if (link == currentLink) return true;
        const vorbis_info* info = ov_info(&file, link);
        if (info == nullptr || info->rate != sampleRate || info->channels != channelCount) return false;
        currentLink = link;
        return true;
    }
};

} // namespace

std::unique_ptr<Decoder> openVorbis(std::unique_ptr<DecoderSource> source, std::string& reason) {
    auto decoder = std::make_unique<VorbisDecoder>(std::move(source));
    if (!decoder->open(reason)) return nullptr;
    return decoder;
}

// Its row of the list of formats (BackEnds.h).
extern const DecoderFormat vorbisFormat{
    "Ogg Vorbis", tables::oggSniffBytes,
    [](const FileHead& head) { return head.oggPacketStartsWith("\x01vorbis"); },
    [](std::unique_ptr<DecoderSource> source, const DecoderOptions&, std::string& reason) {
        return openVorbis(std::move(source), reason);
    }};

} // namespace audio
