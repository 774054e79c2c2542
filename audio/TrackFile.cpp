/*
 * Connects a checked file to vorbisfile through four callbacks, then refuses streams outside the
 * playable format. The callbacks share one heap-allocated Source, which must last as long as the
 * decoder reads from it and is freed together with the file in closeSource.
 */
#include "audio/TrackFile.h"

#include "platform/Files.h"
#include "tables/Tracks.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace audio {
namespace {

// The decoder's data source: the file and the flag that calls the open off.
struct Source {
    FILE* file;
    // Null when the open cannot be called off. Every read looks at it, not just those during the
    // open, so the flag must outlive the decoder.
    const std::atomic<bool>* cancel;
};

size_t readSource(void* into, size_t size, size_t count, void* source) {
    auto* s = static_cast<Source*>(source);
    if (s->cancel != nullptr && *s->cancel) {
        // vorbisfile takes a zero-byte read as the end of the file unless errno is set, so this
        // turns the cancel into a read error.
        errno = ECANCELED;
        return 0;
    }
    return std::fread(into, size, count, s->file);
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
        closeSource(source); // a failed open leaves the source to its caller
        // The flag is looked at first, since a cancelled read would otherwise be reported as a
        // file or stream error.
        reason = cancel != nullptr && *cancel ? "the open was called off" : openError(code);
        return false;
    }
    // Straight after the open, -1 means the first link; later links of a chained stream are not
    // checked here.
    if (!formatPlayable(ov_info(&decoder, -1), reason)) {
        // The decoder owns the source by now, and ov_clear closes it through closeSource; calling
        // that here too would free it twice.
        ov_clear(&decoder);
        return false;
    }
    return true;
}

} // namespace audio
