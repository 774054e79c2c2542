// File services whose system calls differ: where the running executable lies, where the program
// keeps its own files, replacing a small file in one step, opening a file only if it is a
// regular one, or only a file reached with no symbolic link on its way, and positions in a file
// past 2 GiB (a long is 32 bits on Windows).
// Thread rule: any thread. Limits: replaceFile is meant for small files (it writes in one piece).
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace platform {

// The program's folder for its own files, by each system's convention.
struct ConfigFolderTable {
    // Linux (the XDG base directories): $XDG_CONFIG_HOME/glasswing when that is an absolute path,
    // $HOME/.config/glasswing otherwise.
    static constexpr const char* linuxFolder = "glasswing";
    static constexpr const char* linuxDefaultConfigHome = ".config";
    // Windows: %APPDATA%\Glasswing, in the user's roaming application data.
    static constexpr const char* windowsFolder = "Glasswing";
};

// The environment variables configFolder reads on this system.
std::vector<std::string> configVariables();

// The program's folder for its own files in this environment (variables as configVariables
// names them); empty when the environment names no usable folder.
std::string configFolder(const std::map<std::string, std::string>& environment);

// The path of the file `name` in that folder as a user would write it, for --help
// ("$XDG_CONFIG_HOME/glasswing/state").
std::string configFileInWords(const char* name);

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

// Moves the position of `file` as fseek does (`whence` SEEK_SET, SEEK_CUR or SEEK_END), with a
// 64-bit offset; false when the system refuses.
bool seekFile(std::FILE* file, std::int64_t offset, int whence);

// The position of `file` in bytes from its start; -1 when the system cannot tell.
std::int64_t filePosition(std::FILE* file);

// The same, only if `path` (absolute, every symbolic link on it resolved when a disk was read)
// still leads to the file with no link on its way: a track swapped for a link, or one of its
// folders, since the disk was read is refused rather than followed to wherever it leads. The
// file opened is the one checked (on Linux its descriptor's own path), so no swap between the
// check and the open gets through.
std::FILE* openResolvedFile(const char* path, std::string& reason);

} // namespace platform
