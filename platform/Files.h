// File services whose system calls differ: where the running executable lies, replacing a small
// file in one step, and opening a file only if it is a regular one.
// Thread rule: any thread. Limits: replaceFile is meant for small files (it writes in one piece).
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// The running executable's full path; empty when the system cannot tell.
std::string executablePath();

// Replaces the file at `path` with `text` in one step: the text goes to a temporary file beside
// it, flushed to the disk, which then takes the file's place, so a reader finds the old file or
// the new one, never a part. On failure `path` is left as it was, the temporary file is removed
// and `reason` says why.
bool replaceFile(const std::string& path, const std::string& text, std::string& reason);

// The file at `path` opened for reading in binary, only if it is a regular file, without waiting
// on the way (a FIFO or a device named like a file is refused, not waited for); nullptr with the
// reason otherwise.
std::FILE* openRegularFile(const char* path, std::string& reason);

} // namespace platform
