#include "presentation/Playlist.h"

#include "audio/TrackPlayer.h"
#include "audio/TrackSwitcher.h"
#include "platform/Report.h"
#include "render/Gear.h"

#include <algorithm>
#include <cmath>
#include <iterator>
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
bool nonePlayable = false; // the last switch's word on the whole list

} // namespace

void resetPlaylist() {
    trackFiles.clear(), trackTitles.clear(), trackDescriptions.clear();
    listPosition = 0, movingForward = false, paused = false;
    reportedTracks.clear(), noTrackReported = false, nonePlayable = false;
}

std::string trackFolder = "tracks";

std::string trackFileName(const tables::TrackRow& row) {
    std::string file = row.file;
    return file.substr(file.rfind('/') + 1);
}

std::string trackPath(const tables::TrackRow& row) {
    return trackFolder + "/" + trackFileName(row);
}

bool isWholePosition(float position) {
    return position - std::floor(position) == 0;
}

int currentRow() {
    const float row = movingForward ? std::ceil(listPosition) : std::floor(listPosition);
    return static_cast<int>(row) % tables::trackCount;
}

namespace {

void reportUnplayable(const audio::TrackSwitcher::Outcome& outcome) {
    nonePlayable = !outcome.anyPlayable;
    if (!outcome.anyPlayable) {
        if (!noTrackReported)
            platform::report("AUDIO", "none of the %zu tracks can be played; staying silent",
                             trackFiles.size());
        noTrackReported = true;
        return;
    }
    if (reportedTracks.insert(outcome.path).second)
        platform::report("AUDIO", "cannot play %s: %s", outcome.path.c_str(), outcome.failure.c_str());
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
    audio::trackSwitcher.toggleMute();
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
    audio::trackSwitcher.switchTo(trackFiles[row], trackTitles[row], trackFiles);
}

void takeSwitchOutcomes() {
    audio::TrackSwitcher::Outcome outcome;
    while (audio::trackSwitcher.takeOutcome(outcome)) {
        if (outcome.calledOff) continue;
        if (outcome.failure.empty())
            nonePlayable = false;
        else
            reportUnplayable(outcome);
    }
}

bool noTrackCanPlay() {
    return nonePlayable;
}

bool trackHasEnded() {
    return audio::trackFinished && !audio::trackSwitcher.switchPending();
}

} // namespace presentation
