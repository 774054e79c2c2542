// The musicdisk as the desktop's media controls see it: what plays is published to the session
// bus's media service after every pass of the message loop (only when it changed), and the
// actions that come back, from the bus or from the media keys, step, pause or resume like the
// keys of the window do.
//
// Play resumes a paused track and leaves a playing one alone; Pause and Stop pause a playing
// one; PlayPause is Space. Raise focuses the window; Quit quits as Escape does.
// Without a session bus the musicdisk runs as before, after one line on stderr.
// Thread rule: user-interface thread only.
#pragma once

#include "platform/MediaService.h"
#include "presentation/Show.h"

namespace app {

void startMediaControl(const presentation::Show& show);
void publishMediaStatus(const presentation::Show& show);
void mediaAction(presentation::Show& show, int action);
void stopMediaControl();

// What the controls are told now: the row the list stands on (or slides to), its title and
// length, and the pause state.
platform::MediaStatus currentMediaStatus(const presentation::Show& show);

} // namespace app
