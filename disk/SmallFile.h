// A small file of a disk read whole (the manifest, a skin picture): only a regular file, opened
// without waiting (a FIFO named like one is refused), and only up to a size.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace disk {

// False with the reason when the file cannot be read or is larger than `maxBytes`.
bool readSmallFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& bytes,
                   std::string& reason);

} // namespace disk
