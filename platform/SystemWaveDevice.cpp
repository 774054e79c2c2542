// The system wave device: the one place that chooses the sound output.
//
// At every open it plays straight through PulseAudio when SDL_AUDIODRIVER is unset or names
// "pulseaudio" and a server answers (a paused stream then corks, which SDL's PulseAudio back end
// never does: it goes on writing silence); otherwise through SDL audio, as SDL_AUDIODRIVER says
// (ALSA, the disk writer the tests listen through, or none). Every other call goes to the output
// that the last open chose, so a server that comes back after a restart is found at the next open.
// The stream volume lives here, for both outputs: the PulseAudio device gives it to its stream
// and reports the mixer's changes back; the SDL device scales the samples by it.
// Thread rule: the owner thread makes every call (WaveDevice); the stream name is also set from
// the user-interface thread, so it sits behind a mutex. The volume is an atomic; its watcher is
// called under a mutex of its own, so that it is never called after it has been replaced.
#include "platform/SystemWaveDevices.h"

#include <SDL.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

bool pulseAllowed() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver == nullptr || *driver == 0 || std::strcmp(driver, "pulseaudio") == 0;
}

class SystemWaveDevice final : public WaveDevice {
  public:
    bool open(const WaveFormat& format) override {
        WaveDevice* pulse = pulseAllowed() ? reachablePulseWaveDevice() : nullptr;
        chosen = pulse ? pulse : &sdlWaveDevice();
        return chosen->open(format);
    }
    bool write(WaveHeader& header) override { return chosen->write(header); }
    bool reset() override { return chosen->reset(); }
    bool pause() override { return chosen->pause(); }
    bool restart() override { return chosen->restart(); }
    bool close() override { return chosen->close(); }
    std::uint32_t framesPlayed() override { return chosen->framesPlayed(); }

    void tellWatcher(double newVolume) {
        std::lock_guard lock(watcherMutex);
        if (volumeWatcher) volumeWatcher(newVolume);
    }

    std::mutex nameMutex;
    std::string streamName; // under nameMutex
    std::atomic<double> volume{1};
    std::mutex watcherMutex;
    std::function<void(double)> volumeWatcher; // under watcherMutex

  private:
    WaveDevice* chosen = &sdlWaveDevice();
};

// The system has one sound output, its stream's name and volume the session's; never destroyed:
// the track player, a global of its own, may still close it at exit.
SystemWaveDevice& theSystemDevice() {
    static SystemWaveDevice* device = new SystemWaveDevice;
    return *device;
}

} // namespace

WaveDevice& systemWaveDevice() {
    return theSystemDevice();
}

void finishSystemWaveDevice() {
    finishPulseWaveDevice();
    finishSdlWaveDevice();
}

void nameAudioStream(const char* name) {
    SystemWaveDevice& device = theSystemDevice();
    {
        std::lock_guard lock(device.nameMutex);
        device.streamName = name;
    }
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, name);
    renamePulseStream(name); // the session's one stream goes on under the new track's name
}

double streamVolume() {
    return theSystemDevice().volume;
}

void setStreamVolume(double newVolume) {
    newVolume = newVolume < 0 ? 0 : newVolume > 1 ? 1 : newVolume;
    SystemWaveDevice& device = theSystemDevice();
    if (device.volume.exchange(newVolume) == newVolume) return;
    setPulseVolume(newVolume);
    device.tellWatcher(newVolume);
}

void streamVolumeHeard(double newVolume) {
    SystemWaveDevice& device = theSystemDevice();
    if (device.volume.exchange(newVolume) != newVolume) device.tellWatcher(newVolume);
}

void watchStreamVolume(std::function<void(double)> changed) {
    SystemWaveDevice& device = theSystemDevice();
    std::lock_guard lock(device.watcherMutex);
    device.volumeWatcher = std::move(changed);
}

std::string audioStreamName() {
    SystemWaveDevice& device = theSystemDevice();
    std::lock_guard lock(device.nameMutex);
    return device.streamName;
}

} // namespace platform
