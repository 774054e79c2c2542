#include "tests/support/PlaylistTracks.h"

#include "audio/TrackPlayer.h"
#include "audio/TrackSwitcher.h"
#include "tests/support/BuiltInTracks.h"

#include <algorithm>
#include <filesystem>

using namespace audio;

namespace testsupport {

long rowRate(int row) {
    static const long rates[] = {8000, 11025, 16000, 22050, 32000, 44100};
    return rates[row];
}

PlaylistTracks::PlaylistTracks() {
    trackSwitcher.finish();
    trackPlayer.stopTrack();
    resetPlayer();
    std::filesystem::create_directories(dir.path("tracks"));
    // Three seconds: longer than the driver's first pass decodes (16384 frames of mono), so no
    // track ends while a test looks.
    for (int row = 0; row < 6; ++row)
        writeTone(dir.path(testsupport::builtInTracks()[row].file), rowRate(row), 1, 3 * rowRate(row));
    trackPlayer.driver.output = &device;
}

PlaylistTracks::~PlaylistTracks() {
    trackSwitcher.finish();
    trackPlayer.stopTrack();
    resetPlayer();
    trackPlayer.driver.output = &platform::systemWaveDevice();
}

int PlaylistTracks::lastOpenedRow() {
    trackSwitcher.waitUntilIdle();
    if (opens() == 0) return -1;
    for (int row = 0; row < 6; ++row)
        if (device.lastFormat().samplesPerSec == static_cast<unsigned>(rowRate(row))) return row;
    return -1;
}

int PlaylistTracks::opens() {
    trackSwitcher.waitUntilIdle();
    auto calls = device.calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), FakeWaveDevice::Call::Open));
}

} // namespace testsupport
