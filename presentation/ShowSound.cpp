#include "presentation/ShowSound.h"

#include "audio/TrackPlayer.h"

namespace presentation {

void SwitcherSound::switchTo(const std::string& path, const std::string& streamName,
                             const std::vector<std::string>& library) {
    switcher.switchTo(path, streamName, library);
}

void SwitcherSound::toggleMute() {
    switcher.toggleMute();
}

bool SwitcherSound::takeOutcome(Outcome& outcome) {
    return switcher.takeOutcome(outcome);
}

bool SwitcherSound::trackHasEnded() {
    return audio::trackFinished && !switcher.switchPending();
}

void SwitcherSound::setTrackEnded(bool ended) {
    audio::trackFinished = ended;
}

} // namespace presentation
