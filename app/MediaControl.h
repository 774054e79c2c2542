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
// Thread rule: user-interface thread only.
#pragma once

#include "platform/MediaService.h"
#include "presentation/Show.h"

namespace app {

// The exit status of a start that handed over to the instance already running.
inline constexpr int statusHandedOver = 0;

// First of the start-up, before any other thread: false when another instance holds the
// player's name and was asked to come to the front, so this one should end. `newInstance` goes
// on beside it instead.
bool claimMediaControl(bool newInstance);
void startMediaControl();
void publishMediaStatus(const presentation::Show& show);
void mediaAction(presentation::Show& show, int action);
void stopMediaControl();

// What the controls are told now: the row the list stands on (or slides to), its title and
// length, and whether it plays, is paused or stopped (as it is when no track can play).
platform::MediaStatus currentMediaStatus(const presentation::Show& show);

} // namespace app
