// The six playlist tracks for tests: tiny mono files under tracks/ in a temporary folder (the
// built-in disk's folder for them: disk::builtInDisk(folder())), each at its own sample rate (all
// resampled to the one output rate). A player of their own, with its switcher, plays them into a
// fake device.
#pragma once

#include "audio/TrackPlayer.h"
#include "audio/TrackSwitcher.h"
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
    // The folder that holds tracks/.
    std::string folder() const { return dir.path(""); }

    FakeWaveDevice device;
    audio::TrackPlayer player;
    audio::TrackSwitcher switcher{player};

  private:
    TempDir dir;
};

// The sample rate of row k's test track.
long rowRate(int row);

} // namespace testsupport
