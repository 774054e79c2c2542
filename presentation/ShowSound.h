// The sound as the show asks for it: track switches, the mute, what the switches came to and the
// end of the track that plays.
//
// The show is handed one; the musicdisk's (SwitcherSound) passes each request to the track
// switcher (audio/TrackSwitcher.h) and reads the player's end flag. After every switch the show
// names the track to follow, which is opened ahead so that a natural end is gapless.
// Thread rule: user-interface thread only.
#pragma once

#include "audio/TrackSwitcher.h"

#include <string>
#include <vector>

namespace presentation {

class ShowSound {
  public:
    using Outcome = audio::TrackSwitcher::Outcome;

    // Stops the current track and opens `path`, its stream named `streamName`, a moment later;
    // `library` is every track file, looked at only when `path` cannot be played.
    virtual void switchTo(const std::string& path, const std::string& streamName,
                          const std::vector<std::string>& library) = 0;
    // Opens `path` ahead, to follow the track that plays when it ends by itself.
    virtual void prepareNext(const std::string& path, const std::string& streamName) = 0;
    virtual void toggleMute() = 0;
    // The oldest outcome of a switch not yet taken; false when there is none.
    virtual bool takeOutcome(Outcome& outcome) = 0;
    // Whether the track that plays has ended; a track asked for and not yet open has not.
    virtual bool trackHasEnded() = 0;
    // Counts the track as ended, or forgets that it has.
    virtual void setTrackEnded(bool ended) = 0;

  protected:
    ~ShowSound() = default;
};

class SwitcherSound final : public ShowSound {
  public:
    SwitcherSound(audio::TrackSwitcher& switcher, audio::TrackPlayer& player)
        : switcher(switcher), player(player) {}

    void switchTo(const std::string& path, const std::string& streamName,
                  const std::vector<std::string>& library) override;
    void prepareNext(const std::string& path, const std::string& streamName) override;
    void toggleMute() override;
    bool takeOutcome(Outcome& outcome) override;
    bool trackHasEnded() override;
    void setTrackEnded(bool ended) override;

  private:
    audio::TrackSwitcher& switcher;
    audio::TrackPlayer& player; // for its end flag
};

} // namespace presentation
