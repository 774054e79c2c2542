// Where the six tracks are looked up.
//
// In order: tracks/ under the working directory (so a build folder works as it is), tracks/
// beside the executable, the data folder relative to the executable (an installed tree moved as
// a whole), the data folder the build was configured to install into, then glasswing/tracks
// under $XDG_DATA_HOME (default ~/.local/share) and each of $XDG_DATA_DIRS (default
// /usr/local/share:/usr/share). The first folder that holds any of the six files wins; when none
// does, one line on stderr names every folder looked in and the musicdisk goes on silent.
// Thread rule: user-interface thread, at start-up. Limits: folder names are taken as they come
// (no globbing, no symlink resolution beyond the executable's own path).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace app {

struct TrackFolderTable {
    static constexpr const char* subfolder = "tracks";
    static constexpr const char* dataSubfolder = "glasswing/tracks";
    static constexpr const char* defaultDataHome = ".local/share";
    static constexpr const char* defaultDataDirs = "/usr/local/share:/usr/share";
};

// What the lookup depends on, gathered from the process so the order can be tested alone.
struct TrackFolderContext {
    std::string executableDir;
    std::string relativeDataDir;                    // the data folder as seen from the executable's folder
    std::string installedDataDir;                   // the configured, absolute data folder
    std::map<std::string, std::string> environment; // HOME, XDG_DATA_HOME, XDG_DATA_DIRS
};

TrackFolderContext currentTrackFolderContext();

// The folders to look in, in order, without repeats.
std::vector<std::string> trackFolderCandidates(const TrackFolderContext& context);

// The first candidate holding any of `fileNames`; empty when none does.
std::string firstFolderWithTracks(const std::vector<std::string>& candidates,
                                  const std::vector<std::string>& fileNames);

// The folder for this run; reports on stderr when no folder holds a track and then falls back to
// tracks/ under the working directory.
std::string findTrackFolder(const std::vector<std::string>& fileNames);

} // namespace app
