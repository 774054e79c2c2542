/*
 * Finds the folder to play tracks from in three steps: gather the process's paths and environment,
 * turn them into an ordered list of candidates, then probe the disk for the files. Only the first
 * and last steps touch the system; building the list is pure text work on the context. An empty
 * string stands for "no such folder" throughout and is dropped before it reaches the list.
 */
#include "app/TrackFolder.h"

#include "platform/Files.h"
#include "platform/Report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef GLASSWING_DATADIR
#error "the build gives the installed data folder"
#endif
#ifndef GLASSWING_RELATIVE_DATADIR
#error "the build gives the data folder relative to the executable"
#endif

namespace app {

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one both come back empty, so both take the defaults.
std::string lookUp(const std::map<std::string, std::string>& env, const char* name) {
    auto found = env.find(name);
    return found == env.end() ? std::string() : found->second;
}

// A repeat keeps its earlier, higher-priority place. The comparison is of text only.
void addOnce(std::vector<std::string>& list, const std::string& folder) {
    if (folder.empty()) return;
    if (std::find(list.begin(), list.end(), folder) == list.end()) list.push_back(folder);
}

// Without the empty check the result would be a relative path, quietly pointing under the working
// directory. Normalising folds ".." without reading the disk, so /opt/g/bin/../share gives
// /opt/g/share/glasswing/tracks and repeats can be recognised.
std::string under(const std::string& base, const char* sub) {
    if (base.empty()) return {};
    return (fs::path(base) / sub).lexically_normal().string();
}

} // namespace

TrackFolderContext currentTrackFolderContext() {
    TrackFolderContext context;
    fs::path exe = platform::executablePath();
    if (!exe.empty()) context.executableDir = exe.parent_path().string();
    context.relativeDataDir = GLASSWING_RELATIVE_DATADIR;
    context.installedDataDir = GLASSWING_DATADIR;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
        if (const char* value = std::getenv(name)) context.environment[name] = value;
    return context;
}

std::vector<std::string> trackFolderCandidates(const TrackFolderContext& context) {
    std::vector<std::string> list;
    list.push_back(TrackFolderTable::subfolder);
    addOnce(list, under(context.executableDir, TrackFolderTable::subfolder));
    // Checked here because joining an empty folder to the relative one gives a non-empty path,
    // which under() would accept.
    if (!context.executableDir.empty())
        addOnce(list, under((fs::path(context.executableDir) / context.relativeDataDir).string(),
                            TrackFolderTable::dataSubfolder));
    addOnce(list, under(context.installedDataDir, TrackFolderTable::dataSubfolder));

    std::string dataHome = lookUp(context.environment, "XDG_DATA_HOME");
    // A relative value is ignored as if unset, and HOME decides instead.
    if (dataHome.empty() || dataHome[0] != '/') {
        std::string home = lookUp(context.environment, "HOME");
        dataHome =
            home.empty() ? std::string() : (fs::path(home) / TrackFolderTable::defaultDataHome).string();
    }
    addOnce(list, under(dataHome, TrackFolderTable::dataSubfolder));

    std::string dataDirs = lookUp(context.environment, "XDG_DATA_DIRS");
    if (dataDirs.empty()) dataDirs = TrackFolderTable::defaultDataDirs;
    std::size_t start = 0;
    // With "/a:/b" the passes start at 0 and 3, and the next start, 6, is past the size of 5. A
    // trailing colon costs one more pass with an empty entry, which is skipped.
    while (start <= dataDirs.size()) {
        std::size_t colon = dataDirs.find(':', start);
        if (colon == std::string::npos) colon = dataDirs.size();
        std::string dir = dataDirs.substr(start, colon - start);
        if (!dir.empty() && dir[0] == '/') addOnce(list, under(dir, TrackFolderTable::dataSubfolder));
        start = colon + 1;
    }
    return list;
}

std::string firstFolderWithTracks(const std::vector<std::string>& candidates,
                                  const std::vector<std::string>& fileNames) {
    for (const std::string& folder : candidates) {
        for (const std::string& name : fileNames) {
            std::error_code error;
            // The error_code form makes a missing or unreadable folder count as a miss instead of
            // throwing. One file is enough, so a partly filled folder beats a complete one later
            // in the list.
            if (fs::is_regular_file(fs::path(folder) / name, error)) return folder;
        }
    }
    return {};
}

std::string findTrackFolder(const std::vector<std::string>& fileNames) {
    std::vector<std::string> candidates = trackFolderCandidates(currentTrackFolderContext());
    std::string found = firstFolderWithTracks(candidates, fileNames);
    if (!found.empty()) return found;
    std::string looked;
    for (const std::string& folder : candidates) looked += (looked.empty() ? "" : ", ") + folder;
    platform::report("APP", "no tracks found; looked in %s", looked.c_str());
    return TrackFolderTable::subfolder;
}

} // namespace app
