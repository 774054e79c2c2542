// The playlist: the rows of the disk, each a file, a title and a three-line description.
//
// Entry k of each of the three lists belongs to row k. The built-in playlist holds the six rows of
// tables/Tracks.h, their files read from the folder the start-up found them in.
// Thread rule: user-interface thread only.
#pragma once

#include "tables/Tracks.h"

#include <string>
#include <vector>

namespace presentation {

struct Playlist {
    std::vector<std::string> trackFiles;
    std::vector<std::string> trackTitles;
    std::vector<std::string> trackDescriptions;
};

// The six built-in rows, their files in `trackFolder` (tracks/ under the working directory unless
// the start-up found them elsewhere).
Playlist builtInPlaylist(const std::string& trackFolder);
// A row's file name without its folder, and the path it is read from in `trackFolder`.
std::string trackFileName(const tables::TrackRow& row);
std::string trackPath(const std::string& trackFolder, const tables::TrackRow& row);

} // namespace presentation
