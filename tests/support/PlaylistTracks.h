// The six playlist tracks for tests: tiny mono files under tracks/ in a temporary folder that
// becomes the current directory, each at its own sample rate (all resampled to the one output
// rate). A player of their own, with its switcher, plays them into a fake device.
#pragma once

#include "audio/TrackPlayer.h"
#include "audio/TrackSwitcher.h"
#include "disk/BuiltInDisk.h"
#include "presentation/Show.h"
#include "presentation/ShowSound.h"
#include "tests/support/FakeWaveDevice.h"
#include "tests/support/OggFiles.h"

#include <memory>
#include <string>

namespace testsupport {

class PlaylistTracks {
  public:
    PlaylistTracks();
    ~PlaylistTracks();

    // The row whose track the player plays, or -1; both wait for the switches asked for so far.
    int lastOpenedRow();
    // How many tracks the player has opened.
    int opens();

    FakeWaveDevice device;
    audio::TrackPlayer player;
    audio::TrackSwitcher switcher{player};

  private:
    TempDir dir;
    std::string previousDirectory;
};

// The sample rate of row k's test track.
long rowRate(int row);

// A show on the test tracks as start-up leaves it before the scene: the built-in playlist, the
// selection at its start. It has no scene: nothing is drawn.
class PlaylistShow {
  public:
    PlaylistShow() { show.playlist = presentation::playlistOf(disk::builtInDisk(".")); }

    PlaylistTracks tracks;
    presentation::SwitcherSound sound{tracks.switcher, tracks.player};
    presentation::Show show{sound};
};

} // namespace testsupport
