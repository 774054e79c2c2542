// The six playlist tracks for tests: tiny mono files under tracks/ in a temporary folder that
// becomes the current directory, each at its own sample rate, so the rate the wave device is
// opened with tells which row's track was opened. The player plays into a fake device, its flags
// cleared.
#pragma once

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

    // The row whose track the device was last opened for, or -1; both wait for the switches
    // asked for so far.
    int lastOpenedRow();
    // How many times the device was opened.
    int opens();

    FakeWaveDevice device;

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
    presentation::SwitcherSound sound{audio::trackSwitcher};
    presentation::Show show{sound};
};

} // namespace testsupport
