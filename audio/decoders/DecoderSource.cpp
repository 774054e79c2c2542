#include "audio/decoders/DecoderSource.h"

#include <cerrno>
#include <sys/types.h>

namespace audio {

std::size_t DecoderSource::read(void* into, std::size_t bytes) {
    if (calledOff()) {
        errno = ECANCELED;
        return 0;
    }
    return std::fread(into, 1, bytes, file);
}

bool DecoderSource::seek(std::int64_t offset, int whence) {
    return fseeko(file, static_cast<off_t>(offset), whence) == 0;
}

std::int64_t DecoderSource::tell() {
    return static_cast<std::int64_t>(ftello(file));
}

std::int64_t DecoderSource::size() {
    const std::int64_t at = tell();
    if (at < 0 || !seek(0, SEEK_END)) return -1;
    const std::int64_t end = tell();
    return seek(at, SEEK_SET) ? end : -1;
}

bool DecoderSource::atEnd() {
    return std::feof(file) != 0;
}

} // namespace audio
