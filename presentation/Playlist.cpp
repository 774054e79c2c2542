#include "presentation/Playlist.h"

#include "audio/TrackPlayer.h"
#include "render/Gear.h"

#include <cmath>

std::vector<std::string> trackFiles;
std::vector<std::string> trackTitles;
std::vector<std::string> trackDescriptions;

float listPosition = 0;
bool movingForward = false;
bool paused = false;

bool isWholePosition(float position) {
    return position - std::floor(position) == 0;
}

namespace {

void switchIfWhole() {
    if (!isWholePosition(listPosition)) return;
    trackPlayer.stopTrack();
    trackPlayer.openTrack(trackFiles[static_cast<std::size_t>(listPosition)].c_str());
}

float lastRow() {
    return static_cast<float>(trackTitles.size()) - 1;
}

} // namespace

void selectNext() {
    gears[0].rotateBy(0.2f);
    gears[1].rotateBy(0.4f);
    if (lastRow() > listPosition)
        listPosition = listPosition + 0.25f;
    else
        listPosition = 0;
    switchIfWhole();
    movingForward = true;
    paused = false;
}

void selectPrevious() {
    gears[0].rotateBy(-0.2f);
    gears[1].rotateBy(-0.4f);
    if (listPosition > 0)
        listPosition = listPosition - 0.25f;
    else
        listPosition = lastRow();
    switchIfWhole();
    movingForward = false;
    paused = false;
}

void togglePause() {
    trackPlayer.toggleMute();
    paused = !paused;
}

void playCurrent() {
    if (paused) {
        togglePause();
        return;
    }
    trackPlayer.stopTrack();
    trackPlayer.openTrack(trackFiles[static_cast<std::size_t>(listPosition)].c_str());
}
