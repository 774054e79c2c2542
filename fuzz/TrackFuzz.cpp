// Fuzz target for the track path: the input is a track file. It is opened by the player exactly
// as a track is (from a path, here a memory file's), played block by block through the fill
// function with the mute toggled now and then, also after the end, and closed.
// The sound device takes every buffer and hands it back at once, so no call ever waits for it.
// Limits: at most `blocksPerInput` blocks (about 3 s of stereo sound at 44.1 kHz) per input,
// so one input costs milliseconds.
#include "audio/TrackPlayer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int blocksPerInput = 64;
constexpr int muteEvery = 3; // every third block toggles the mute, as a burst of Space presses would

class InstantDevice final : public platform::WaveDevice {
  public:
    bool open(const platform::WaveFormat&) override { return true; }
    bool write(platform::WaveHeader& header) override {
        header.flags |= platform::waveHeaderDone;
        return true;
    }
    bool reset() override { return true; }
    bool pause() override { return true; }
    bool restart() override { return true; }
    bool close() override { return true; }
    std::uint32_t framesPlayed() override { return 0; }
};

InstantDevice device;
int memoryFile = -1;
audio::TrackPlayer* player = nullptr; // one for the whole run, as the musicdisk has

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (memoryFile < 0) {
        memoryFile = memfd_create("track.ogg", MFD_CLOEXEC);
        player = new audio::TrackPlayer;
        player->driver.output = &device;
    }
    if (ftruncate(memoryFile, 0) != 0 || pwrite(memoryFile, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    const std::string path = "/proc/self/fd/" + std::to_string(memoryFile);
    player->openTrack(path.c_str());
    player->stopTrack(); // after the driver's first pass: the fill calls are ours now
    static char block[8192];
    for (int i = 0; i < blocksPerInput && player->openFailure.empty(); ++i) {
        int count = static_cast<int>(sizeof block / 2);
        audio::PcmFillCallback(player, &count, block);
        if (i % muteEvery == muteEvery - 1) player->toggleMute();
    }
    return 0;
}
