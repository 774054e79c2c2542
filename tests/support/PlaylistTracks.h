// The six playlist tracks for tests: tiny mono files under tracks/ in a temporary folder (the
// built-in disk's folder for them: disk::builtInDisk(folder())), each at its own sample rate, so
// the rate the wave device is opened with tells which row's track was opened. The player plays
// into a fake device, its flags cleared.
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
    // The folder that holds tracks/.
    std::string folder() const { return dir.path(""); }

    FakeWaveDevice device;

  private:
    TempDir dir;
};

// The sample rate of row k's test track.
long rowRate(int row);

} // namespace testsupport
