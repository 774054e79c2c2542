/*
 * Reads a regular file into a string in chunks of 8 KiB and stops soon after the limit is passed,
 * without loading the rest.
 */
#include "disk/SmallFile.h"

#include "platform/Files.h"

#include <cstdio>

namespace disk {

bool readSmallFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& bytes,
                   std::string& reason) {
    std::FILE* file = platform::openRegularFile(path.string().c_str(), reason);
    if (file == nullptr) return false;
    bytes.clear();
    char chunk[8192];
    std::size_t n = 0;
    // The bytes may pass the limit by up to one chunk, which the size check below then sees;
    // exactly maxBytes is accepted.
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= maxBytes)
        bytes.append(chunk, n);
    // Asked before fclose, after which the stream must not be used.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        reason = "the file cannot be read";
        return false;
    }
    if (bytes.size() > maxBytes) {
        reason = "larger than " + std::to_string(maxBytes / 1024) + " KiB";
        return false;
    }
    return true;
}

} // namespace disk
