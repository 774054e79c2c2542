#include "presentation/Playlist.h"

#include "audio/TrackPlayer.h"
#include "render/Gear.h"

#include <cmath>

namespace presentation {

std::vector<std::string> trackFiles;
std::vector<std::string> trackTitles;
std::vector<std::string> trackDescriptions;

float listPosition = 0;
bool movingForward = false;
bool paused = false;

void resetPlaylist() {
    trackFiles.clear(), trackTitles.clear(), trackDescriptions.clear();
    listPosition = 0, movingForward = false, paused = false;
}

bool isWholePosition(float position) {
    return position - std::floor(position) == 0;
}

namespace {

void switchIfWhole() {
    if (!isWholePosition(listPosition)) return;
    audio::trackPlayer.stopTrack();
    audio::trackPlayer.openTrack(trackFiles[static_cast<std::size_t>(listPosition)].c_str());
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
    audio::trackPlayer.stopTrack();
    audio::trackPlayer.openTrack(trackFiles[static_cast<std::size_t>(listPosition)].c_str());
}

} // namespace presentation
