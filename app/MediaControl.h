// The musicdisk as the desktop's media controls see it: what plays is published to the session
// bus's media service after every pass of the message loop (only when it changed), with the
// position the device has played, and the actions that come back, from the bus or from the
// media keys, step, pause, stop or resume like the keys of the window do.
//
// Play resumes a paused track, starts a stopped one from its beginning and leaves a playing one
// alone; Pause pauses; Stop pauses at once, reports the track Stopped at position 0, and the next
// Play starts the row's track again (Space in the window resumes where it was held); PlayPause is
// Space, or Play when stopped. Raise brings the window to the front; Quit quits as Escape does.
// The media service's name is the one-instance lock: a second start asks the first to come to
// the front and ends, unless it was asked for a new instance.
// Without a session bus the musicdisk runs as before, after one line on stderr.
// The application object makes one and drops it with the process.
// Thread rule: user-interface thread only.
#pragma once

#include "audio/TrackPlayer.h"
#include "audio/TrackSwitcher.h"
#include "disk/Disk.h"
#include "platform/MediaService.h"
#include "platform/Window.h"
#include "presentation/Show.h"

#include <cstdint>
#include <string>

namespace app {

// The exit status of a start that handed over to the instance already running.
inline constexpr int statusHandedOver = 0;

class MediaControl {
  public:
    // What the controls are told of comes from `disk` and the sound (`player`, whose track changes
    // `switcher` carries out), and Raise brings `window` forward once it is made (all the
    // application object's, read when used).
    MediaControl(const disk::Disk& disk, platform::Window* const& window, audio::TrackPlayer& player,
                 audio::TrackSwitcher& switcher)
        : disk(disk), window(window), player(player), switcher(switcher) {}

    // First of the start-up, before any other thread: false when another instance holds the
    // player's name and was asked to come to the front, so this one should end. `newInstance`
    // goes on beside it instead.
    bool claim(bool newInstance);
    void start();
    void publish(const presentation::Show& show);
    void act(presentation::Show& show, int action);
    void stop();

    // What the controls are told now: the row the list stands on (or slides to), its title and
    // length, and whether it plays, is paused or stopped (as it is when no track can play).
    platform::MediaStatus currentStatus(const presentation::Show& show) const;

  private:
    bool settled(const presentation::Show& show) const;
    void startAgain(presentation::Show& show);

    const disk::Disk& disk;
    platform::Window* const& window;
    audio::TrackPlayer& player;
    audio::TrackSwitcher& switcher;
    platform::MediaService mediaService;
    bool claimed = false;  // this process holds a name on the session bus
    std::string offReason; // why MPRIS is off, when it is
    // The player is offered once the first track is open, so that it never speaks of a track
    // without its length; calls that come before wait on the bus.
    bool startWhenSettled = false;
    // Stop was asked for: the track is held paused and counts as stopped at position 0 until
    // Play starts it again, or until the window resumes it.
    bool stopped = false;
    // The position told last, and whether it was told as stopped: a move back, or in or out of
    // the stop, is a jump the controls hear of (Seeked).
    std::int64_t toldPosition = 0;
    bool toldStopped = false;
};

} // namespace app
