// The built-in disk: data/disk/disk.toml, compiled into the program, its tracks in the folder the
// start-up found them in. It is read as every disk is (Manifest.h); a track file that is missing is
// no reason to refuse it: the show says so of each track it cannot play and goes on.
// Thread rule: any thread.
#pragma once

#include "disk/Disk.h"

#include <filesystem>
#include <string_view>

namespace disk {

// The built-in manifest's text.
std::string_view builtInManifest();
// The built-in disk with its tracks under `folder` (the folder that holds tracks/).
Disk builtInDisk(const std::filesystem::path& folder);

} // namespace disk
