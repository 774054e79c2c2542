#include "presentation/Playlist.h"

namespace presentation {

Playlist builtInPlaylist(const std::string& trackFolder) {
    Playlist playlist;
    for (const tables::TrackRow& row : tables::trackRows) {
        playlist.trackFiles.emplace_back(trackPath(trackFolder, row));
        playlist.trackTitles.emplace_back(row.title);
        playlist.trackDescriptions.emplace_back(row.description);
    }
    return playlist;
}

std::string trackFileName(const tables::TrackRow& row) {
    std::string file = row.file;
    return file.substr(file.rfind('/') + 1);
}

std::string trackPath(const std::string& trackFolder, const tables::TrackRow& row) {
    return trackFolder + "/" + trackFileName(row);
}

} // namespace presentation
