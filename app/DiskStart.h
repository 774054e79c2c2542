// Which disk plays, and the check a musician runs on one (glasswing --check DIR).
//
// The disk is the one the command line names (its folder or its disk.toml); without one, disk/
// in the working folder, then disk/ beside the executable, each when it holds a disk.toml; and
// otherwise the built-in disk, its tracks where the track lookup finds them (TrackFolder.h).
// A disk named or found is read before any window opens: when it has problems, each is said on
// stderr as "disk.toml:LINE: what is wrong" and the start ends with status 2; its warnings are
// said the same way ("disk.toml:LINE: warning: ...") and change nothing. The check reads the
// disk the same way, then opens and decodes every track to its end (but a module, which its open
// reads whole, and whose length is known without playing it), says every problem so, and ends
// with 0 for a sound disk and 2 otherwise. What the lines quote is shown escaped (ShownText.h).
// Thread rule: user-interface thread, at start-up.
#pragma once

#include "disk/Disk.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct DiskStartTable {
    static constexpr const char* diskFolder = "disk";
    static constexpr int statusSound = 0;
    static constexpr int statusProblems = 2;
};

// The disk folder (or manifest) to play: `named` when given, else the first of `working`/disk
// and `executableDir`/disk that holds a manifest; nothing for the built-in disk.
std::optional<std::filesystem::path> chooseDisk(const std::string& named,
                                                const std::filesystem::path& working,
                                                const std::filesystem::path& executableDir);

// The problems of the disk's tracks as the player meets them: every file opened with the decoder
// its content asks for (only while no link stands on its resolved path) and decoded to its end.
std::vector<disk::Problem> trackProblems(const disk::Disk& disk);

// Reads the disk this run plays into `disk` (`builtIn` when none was named or found; its tracks
// are looked up later, with the window). Returns -1 to go on, or the exit status after the
// problems were said, or, with `check`, after the whole check.
int prepareDisk(const std::string& named, bool check, disk::Disk& disk, bool& builtIn);

// Whether `where` is a disk: a folder holding a disk.toml, or a disk.toml.
bool isDisk(const std::filesystem::path& where);

// Says each problem on stderr as "disk.toml:LINE: what is wrong".
void sayProblems(const std::vector<disk::Problem>& problems);

// The built-in disk, its tracks in the folder the lookup finds.
disk::Disk findBuiltInDisk();

} // namespace app
