// The six playlist tracks for tests: tiny mono files under tracks/ in a temporary folder that
// becomes the current directory, each at its own sample rate, so the rate the wave device is
// opened with tells which row's track was opened. The player plays into a fake device.
#pragma once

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

// Fills the playlist's three lists as start-up does and puts the selection, the pause and the
// player's flags back to their start.
void startPlaylist();

} // namespace testsupport
