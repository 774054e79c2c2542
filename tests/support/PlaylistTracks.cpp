/*
 * Writes six short tone files into a temporary folder and gives a player a fake device to play
 * them into. The queries wait for the switcher to go idle first, so switches already asked for are
 * counted. The destructor finishes the switcher before it closes the output of the player the
 * switcher works on.
 */
#include "tests/support/PlaylistTracks.h"

#include "audio/TrackPlayer.h"
#include "audio/TrackSwitcher.h"
#include "tests/support/BuiltInTracks.h"

#include <filesystem>

using namespace audio;

namespace testsupport {

long rowRate(int row) {
    static const long rates[] = {8000, 11025, 16000, 22050, 32000, 44100};
    return rates[row];
}

PlaylistTracks::PlaylistTracks() {
    player.driver.output = &device;
    std::filesystem::create_directories(dir.path("tracks"));
    // Three seconds: longer than the driver's first pass decodes (16384 frames of mono), so no
    // track ends while a test looks.
    for (int row = 0; row < 6; ++row)
        writeTone(dir.path(testsupport::builtInTracks()[row].file), rowRate(row), 1, 3 * rowRate(row));
}

PlaylistTracks::~PlaylistTracks() {
    switcher.finish();
    player.closeOutput();
}

int PlaylistTracks::lastOpenedRow() {
    switcher.waitUntilIdle();
    const std::filesystem::path heard = player.heardPath();
    if (heard.empty()) return -1;
    // Only file names are compared, so the folder does not matter.
    for (int row = 0; row < 6; ++row)
        if (heard.filename() == std::filesystem::path(testsupport::builtInTracks()[row].file).filename())
            return row;
    return -1;
}

int PlaylistTracks::opens() {
    switcher.waitUntilIdle();
    return player.tracksOpened;
}

} // namespace testsupport
