// What a track's figures are filed under: a hash of the file's bytes (XXH3, 128 bits, as 32 hex
// digits), so a file renamed or copied keeps its figures and a file changed in place loses them.
// A disk measured as one programme is filed under the hash of its tracks' keys in list order.
// Thread rule: any thread. Reads the whole file (about a millisecond for each 10 MB), up to a bound.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace loudness {

// The key of the file at `path`; empty with the reason when it cannot be read, is larger than
// `maxBytes`, or `cancel` (optional) rose while it was read.
std::string contentKey(const std::string& path, unsigned long long maxBytes, const std::atomic<bool>* cancel,
                       std::string& reason);

// The key of the disk whose tracks have these keys, in order ("album-" and 32 hex digits).
std::string albumKey(const std::vector<std::string>& trackKeys);

} // namespace loudness
