/*
 * Turns file content into a hex key by feeding the file through a streaming XXH3 hash one block at
 * a time, so memory use stays at one block whatever the file's size. An album's key is the same
 * hash taken over its tracks' keys. An empty string is the failure result, with the reason set
 * beside it.
 */
#include "loudness/ContentKey.h"

#include "platform/Files.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace loudness {
namespace {

constexpr std::size_t readBlock = 1 << 16;

std::string hex(XXH128_hash_t hash) {
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(hash.high64),
                  static_cast<unsigned long long>(hash.low64));
    return text;
}

} // namespace

std::string contentKey(const std::string& path, unsigned long long maxBytes, const std::atomic<bool>* cancel,
                       std::string& reason) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // Refuses a large file before reading any of it. When the size cannot be had, the open below
    // decides instead.
    if (!error && size > maxBytes) {
        reason = "larger than " + std::to_string(maxBytes >> 20) + " MiB";
        return {};
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::openRegularFile(path.c_str(), reason),
                                                         std::fclose);
    if (!file) return {};
    std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(XXH3_createState(), XXH3_freeState);
    if (!state || XXH3_128bits_reset(state.get()) != XXH_OK) {
        reason = "out of memory";
        return {};
    }
    std::vector<char> block(readBlock);
    unsigned long long read = 0;
    while (std::size_t n = std::fread(block.data(), 1, block.size(), file.get())) {
        read += n;
        // Counts the bytes really read, as the file may have grown since its size was taken. The
        // cancel flag is seen once per 64 KiB block.
        if (read > maxBytes || (cancel != nullptr && cancel->load())) {
            reason =
                read > maxBytes ? "larger than " + std::to_string(maxBytes >> 20) + " MiB" : "called off";
            return {};
        }
        XXH3_128bits_update(state.get(), block.data(), n);
    }
    // fread returns 0 both at the end and on an error; without this check a partly read file would
    // get a key.
    if (std::ferror(file.get())) {
        reason = "read error";
        return {};
    }
    return hex(XXH3_128bits_digest(state.get()));
}

std::string albumKey(const std::vector<std::string>& trackKeys) {
    std::string joined;
    // The newline ends each key, and the order counts: the same tracks rearranged give another
    // album key.
    for (const std::string& key : trackKeys) joined += key + "\n";
    return "album-" + hex(XXH3_128bits(joined.data(), joined.size()));
}

} // namespace loudness
