/*
 * Copies the disk's tracks into three parallel lists, one push to each per track, so one index
 * fits all.
 */
#include "presentation/Playlist.h"

namespace presentation {

Playlist playlistOf(const disk::Disk& disk) {
    Playlist playlist;
    for (const disk::Track& track : disk.tracks) {
        playlist.trackFiles.push_back(track.path.string());
        playlist.trackTitles.push_back(track.title);
        playlist.trackDescriptions.push_back(disk::descriptionText(track));
    }
    return playlist;
}

} // namespace presentation
