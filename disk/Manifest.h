// Reading a disk: its manifest disk.toml (TOML, read with toml++) checked in full, every problem
// told with its line. A problem is anything that would make the disk play otherwise than its
// maker wrote it: a file that is missing or lies outside the folder, a text longer than its place
// on screen or with characters the font lacks (all of them in one problem a text), a skin picture
// of the wrong size, a skin without the key colour, a font sheet that is none, too few or too
// many tracks, a value of the wrong type, and a key the manifest does not know. Unknown keys are
// problems, not warnings: a disk ships with its own player, so no newer manifest meets an older
// reader, and a misspelt optional key ("scroler") would otherwise lose its text unseen. What is
// likely not meant but plays (a skin whose key colour a tint moved) is a warning, in
// Disk::warnings.
//
// The manifest's keys:
//   title = "..."       the window's title and the album (required)
//   author = "..."      the artist
//   scroller = "..."    the credits scroller's text
//   skin = "folder"     a folder of the six skin pictures (see SkinCheck.h)
//   font = "font.gif"   a font sheet the texts are drawn in (see font/FontSheet.h)
//   [[tracks]]          1 to 99 of them, in the list's order, each with
//     file = "path"     relative to the disk's folder (required)
//     title = "..."     the list's text (required)
//     description = ["line", "line", "line"]   up to three lines
// Limits: tables::diskLimits.
#pragma once

#include "disk/Disk.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace disk {

// Reads the disk at `where`: its folder, or its disk.toml. True when the disk is sound; otherwise
// `problems` holds every problem found, in the order of their lines, and `disk` what could be read.
bool readDisk(const std::filesystem::path& where, Disk& disk, std::vector<Problem>& problems);

// The same for a manifest's text, its paths resolved against `folder`.
bool readManifest(std::string_view text, const std::filesystem::path& folder, Disk& disk,
                  std::vector<Problem>& problems);

} // namespace disk
