/*
 * Hands the show's requests on to the track switcher; only the end of a track is worked out here,
 * from two sources.
 */
#include "presentation/ShowSound.h"

#include "audio/TrackPlayer.h"

namespace presentation {

void SwitcherSound::switchTo(const std::string& path, const std::string& streamName,
                             const std::vector<std::string>& library) {
    switcher.switchTo(path, streamName, library);
}

void SwitcherSound::prepareNext(const std::string& path, const std::string& streamName) {
    switcher.prepareNext(path, streamName);
}

void SwitcherSound::toggleMute() {
    switcher.toggleMute();
}

bool SwitcherSound::takeOutcome(Outcome& outcome) {
    return switcher.takeOutcome(outcome);
}

bool SwitcherSound::trackHasEnded() {
    // While a switch is pending, the flag can still speak of the track being replaced, so it is
    // not counted.
    return player.trackFinished && !switcher.switchPending();
}

void SwitcherSound::setTrackEnded(bool ended) {
    player.trackFinished = ended;
}

} // namespace presentation
