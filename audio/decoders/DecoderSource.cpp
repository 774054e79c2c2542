/*
 * Wraps the C file calls, keeping an end mark that reads set and seeks clear.
 */
#include "audio/decoders/DecoderSource.h"

#include "platform/Files.h"

#include <cerrno>

namespace audio {

std::size_t DecoderSource::read(void* into, std::size_t bytes) {
    if (calledOff()) {
        // Tells this 0 from a plain end of file for callers that look at errno.
        errno = ECANCELED;
        return 0;
    }
    const std::size_t got = std::fread(into, 1, bytes, file);
    endReached = got < bytes && std::feof(file) != 0;
    return got;
}

bool DecoderSource::seek(std::int64_t offset, int whence) {
    if (!platform::seekFile(file, offset, whence)) return false;
    endReached = false;
    return true;
}

std::int64_t DecoderSource::tell() {
    return platform::filePosition(file);
}

std::int64_t DecoderSource::size() {
    const std::int64_t at = tell();
    if (at < 0 || !seek(0, SEEK_END)) return -1;
    const std::int64_t end = tell();
    // Also -1 when the old position cannot be restored.
    return seek(at, SEEK_SET) ? end : -1;
}

} // namespace audio
