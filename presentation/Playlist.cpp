#include "presentation/Playlist.h"

#include "audio/TrackPlayer.h"
#include "platform/Report.h"
#include "platform/WaveDevice.h"
#include "render/Gear.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace presentation {

std::vector<std::string> trackFiles;
std::vector<std::string> trackTitles;
std::vector<std::string> trackDescriptions;

float listPosition = 0;
bool movingForward = false;
bool paused = false;

namespace {

std::set<std::string> reportedTracks; // unplayable tracks already said on stderr
bool noTrackReported = false;

} // namespace

void resetPlaylist() {
    trackFiles.clear(), trackTitles.clear(), trackDescriptions.clear();
    listPosition = 0, movingForward = false, paused = false;
    reportedTracks.clear(), noTrackReported = false;
}

bool isWholePosition(float position) {
    return position - std::floor(position) == 0;
}

namespace {

void reportUnplayable(const std::string& path) {
    bool anyPlayable = std::any_of(trackFiles.begin(), trackFiles.end(), [](const std::string& file) {
        return audio::TrackPlayer::canOpen(file.c_str());
    });
    if (!anyPlayable) {
        if (!noTrackReported)
            platform::report("AUDIO", "none of the %zu tracks can be played; staying silent",
                             trackFiles.size());
        noTrackReported = true;
        return;
    }
    if (reportedTracks.insert(path).second)
        platform::report("AUDIO", "cannot play %s: %s", path.c_str(), audio::trackPlayer.openFailure.c_str());
    audio::trackFinished = true; // counts as ended: the next tick slides on
}

void switchIfWhole() {
    if (isWholePosition(listPosition)) openRow(static_cast<std::size_t>(listPosition));
}

float lastRow() {
    return static_cast<float>(trackTitles.size()) - 1;
}

} // namespace

void selectNext() {
    render::gears[0].rotateBy(0.2f);
    render::gears[1].rotateBy(0.4f);
    if (lastRow() > listPosition)
        listPosition = listPosition + 0.25f;
    else
        listPosition = 0;
    switchIfWhole();
    movingForward = true;
    paused = false;
}

void selectPrevious() {
    render::gears[0].rotateBy(-0.2f);
    render::gears[1].rotateBy(-0.4f);
    if (listPosition > 0)
        listPosition = listPosition - 0.25f;
    else
        listPosition = lastRow();
    switchIfWhole();
    movingForward = false;
    paused = false;
}

void togglePause() {
    audio::trackPlayer.toggleMute();
    paused = !paused;
}

void playCurrent() {
    if (paused) {
        togglePause();
        return;
    }
    openRow(static_cast<std::size_t>(listPosition));
}

void openRow(std::size_t row) {
    audio::trackPlayer.stopTrack();
    platform::nameAudioStream(trackTitles[row].c_str());
    audio::trackPlayer.openTrack(trackFiles[row].c_str());
    if (!audio::trackPlayer.openFailure.empty()) reportUnplayable(trackFiles[row]);
}

} // namespace presentation
