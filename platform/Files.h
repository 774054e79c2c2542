// File services whose system calls differ: where the running executable lies, and replacing a
// small file in one step.
// Thread rule: any thread. Limits: replaceFile is meant for small files (it writes in one piece).
#pragma once

#include <string>

namespace platform {

// The running executable's full path; empty when the system cannot tell.
std::string executablePath();

// Replaces the file at `path` with `text` in one step: the text goes to a temporary file beside
// it, flushed to the disk, which then takes the file's place, so a reader finds the old file or
// the new one, never a part. On failure `path` is left as it was, the temporary file is removed
// and `reason` says why.
bool replaceFile(const std::string& path, const std::string& text, std::string& reason);

} // namespace platform
