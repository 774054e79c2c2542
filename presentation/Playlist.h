// The playlist: the rows of the disk, each a file, a title and a three-line description.
//
// Entry k of each of the three lists belongs to row k; there are as many rows as the disk has
// tracks (1 to 99).
// Thread rule: user-interface thread only.
#pragma once

#include "disk/Disk.h"

#include <string>
#include <vector>

namespace presentation {

struct Playlist {
    std::vector<std::string> trackFiles;
    std::vector<std::string> trackTitles;
    std::vector<std::string> trackDescriptions;
};

// The disk's rows: each track's resolved file, its title and its description lines.
Playlist playlistOf(const disk::Disk& disk);

} // namespace presentation
