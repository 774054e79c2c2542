#include "presentation/Playlist.h"

#include "audio/TrackPlayer.h"
#include "render/Gear.h"

#include <cmath>
#include <iterator>

std::vector<std::string> trackFiles;
std::vector<std::string> trackTitles;
std::vector<std::string> trackDescriptions;

float listPosition = 0;
bool movingForward = false;
bool paused = false;

// The first two description lines are padded to 23 characters.
const PlaylistRow playlistRows[6] = {
    {"tracks/hollowmere.ogg", "HOLLOWMERE",
     "EIGHTIES MOOD WITH TWO \nOLD SYNTHS AND DRUMBOX \n-DONE IN A TRACKER."},
    {"tracks/mere2.ogg", "MERE 2",
     "SEQUEL TO HOLLOWMERE   \nFOUND ON AN OLD BACKUP \n-COMPOSED IN A TRACKER."},
    {"tracks/vesper.ogg", "VESPER", "No. 4 AT A SMALL PARTY \nFIRST MADE ON 8 BITS   \n-DONE IN A MODULAR."},
    {"tracks/lantern.ogg", "LANTERN SKETCH",
     "RANKED 5 AT A CONTEST  \nCHIP+SYNTH MIXED STYLE \n-COMPOSED IN A TRACKER."},
    {"tracks/plan_3.ogg", "PLAN NO.3",
     "PLAN NUMBER 3          \nREMIX OF MY CHIP TUNE  \n-DONE IN A TRACKER."},
    {"tracks/silverdal.ogg", "PROJ.SILVERDAL",
     "MEANT TO BE THE MUSIC  \nFOR A PLATFORM GAME    \n-COMPOSED IN A TRACKER."},
};

std::string trackFolder = "tracks";

std::string trackFileName(const PlaylistRow& row) {
    std::string file = row.file;
    return file.substr(file.rfind('/') + 1);
}

std::string trackPath(const PlaylistRow& row) {
    return trackFolder + "/" + trackFileName(row);
}

bool isWholePosition(float position) {
    return position - std::floor(position) == 0;
}

int currentRow() {
    const float row = movingForward ? std::ceil(listPosition) : std::floor(listPosition);
    return static_cast<int>(row) % static_cast<int>(std::size(playlistRows));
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
