#include "audio/TrackFile.h"

#include "platform/Files.h"
#include "tables/Tracks.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace audio {
namespace {

// The decoder's data source: the file, the flag that calls the open off, and the bytes read
// since the last one that began an Ogg page.
struct Source {
    FILE* file;
    const std::atomic<bool>* cancel;
    long sincePage = 0;
    bool pageless = false; // too much was read without a page: every later read fails
};

// A read that fails (errno set) ends libvorbisfile's scan at once, in the open and later alike.
size_t readSource(void* into, size_t size, size_t count, void* source) {
    auto* s = static_cast<Source*>(source);
    if (s->cancel != nullptr && *s->cancel) {
        errno = ECANCELED;
        return 0;
    }
    if (s->pageless) {
        errno = EILSEQ;
        return 0;
    }
    const size_t got = std::fread(into, size, count, s->file);
    const size_t bytes = got * size;
    // A pattern split over two reads is missed; the next page, within 64 KiB, is not.
    const bool page =
        std::string_view(static_cast<const char*>(into), bytes).find("OggS") != std::string_view::npos;
    s->sincePage = page ? 0 : s->sincePage + static_cast<long>(bytes);
    if (s->sincePage > tables::trackScanLimits.bytesWithoutPage) {
        s->pageless = true;
        errno = EILSEQ;
        return 0;
    }
    return got;
}

int seekSource(void* source, ogg_int64_t offset, int whence) {
    return fseeko(static_cast<Source*>(source)->file, static_cast<off_t>(offset), whence);
}

// Frees the Source as well as the file, so it must run exactly once for each open.
int closeSource(void* source) {
    auto* s = static_cast<Source*>(source);
    int result = std::fclose(s->file);
    delete s;
    return result;
}

long tellSource(void* source) {
    return static_cast<long>(ftello(static_cast<Source*>(source)->file));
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
        return "the decoder cannot open it";
    }
}

bool formatPlayable(const vorbis_info* info, std::string& reason) {
    const tables::TrackFormatLimits& limits = tables::trackFormatLimits;
    if (info == nullptr) {
        reason = "no stream information";
        return false;
    }
    if (info->channels < limits.minChannels || info->channels > limits.maxChannels) {
        reason = std::to_string(info->channels) + " channels; only mono and stereo tracks play";
        return false;
    }
    if (info->rate < limits.minRate || info->rate > limits.maxRate) {
        reason = "a sample rate of " + std::to_string(info->rate) + " Hz; tracks play at " +
                 std::to_string(limits.minRate) + " to " + std::to_string(limits.maxRate) + " Hz";
        return false;
    }
    return true;
}

} // namespace

bool openTrackFile(const char* path, OggVorbis_File& decoder, std::string& reason,
                   const std::atomic<bool>* cancel) {
    FILE* file = platform::openRegularFile(path, reason);
    if (file == nullptr) return false;
    auto* source = new Source{file, cancel};
    const ov_callbacks callbacks{readSource, seekSource, closeSource, tellSource};
    if (int code = ov_open_callbacks(source, &decoder, nullptr, 0, callbacks); code != 0) {
        const bool pageless = source->pageless;
        closeSource(source); // a failed open leaves the source to its caller
        reason = cancel != nullptr && *cancel ? "the open was called off"
                 : pageless ? "more than " + std::to_string(tables::trackScanLimits.bytesWithoutPage >> 20) +
                                  " MiB without Ogg data"
                            : openError(code);
        return false;
    }
    if (!formatPlayable(ov_info(&decoder, -1), reason)) {
        ov_clear(&decoder);
        return false;
    }
    return true;
}

} // namespace audio
