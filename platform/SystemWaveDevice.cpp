// The system wave device: the one place that chooses the sound output.
//
// At every open it plays straight through PulseAudio when SDL_AUDIODRIVER is unset or names
// "pulseaudio" and a server answers (a paused stream then corks, which SDL's PulseAudio back end
// never does: it goes on writing silence); otherwise through SDL audio, as SDL_AUDIODRIVER says
// (ALSA, the disk writer the tests listen through, or none). Every other call goes to the output
// that the last open chose, so a server that comes back after a restart is found at the next open.
// Thread rule: the owner thread makes every call (WaveDevice); the stream name is also set from
// the user-interface thread, so it sits behind a mutex.
#include "platform/SystemWaveDevices.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

std::mutex nameMutex;
std::string streamName; // under nameMutex

std::mutex volumeMutex;
double volume = 1;                         // under volumeMutex
std::function<void(double)> volumeWatcher; // under volumeMutex

bool pulseAllowed() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver == nullptr || *driver == 0 || std::strcmp(driver, "pulseaudio") == 0;
}

class SystemWaveDevice final : public WaveDevice {
  public:
    int open(unsigned deviceId, const WaveFormat& format) override {
        WaveDevice* pulse = pulseAllowed() ? reachablePulseWaveDevice() : nullptr;
        chosen = pulse ? pulse : &sdlWaveDevice();
        return chosen->open(deviceId, format);
    }
    int prepare(WaveHeader& header) override { return chosen->prepare(header); }
    int write(WaveHeader& header) override { return chosen->write(header); }
    int unprepare(WaveHeader& header) override { return chosen->unprepare(header); }
    int reset() override { return chosen->reset(); }
    int pause() override { return chosen->pause(); }
    int restart() override { return chosen->restart(); }
    int close() override { return chosen->close(); }
    int position(WaveTime& time) override { return chosen->position(time); }

  private:
    WaveDevice* chosen = &sdlWaveDevice();
};

} // namespace

WaveDevice& systemWaveDevice() {
    // Never destroyed: the track player, a global of its own, may still close it at exit.
    static SystemWaveDevice* device = new SystemWaveDevice;
    return *device;
}

void finishSystemWaveDevice() {
    finishPulseWaveDevice();
    finishSdlWaveDevice();
}

void nameAudioStream(const char* name) {
    {
        std::lock_guard lock(nameMutex);
        streamName = name;
    }
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, name);
}

double streamVolume() {
    std::lock_guard lock(volumeMutex);
    return volume;
}

void setStreamVolume(double newVolume) {
    std::lock_guard lock(volumeMutex);
    volume = newVolume < 0 ? 0 : newVolume > 1 ? 1 : newVolume;
    if (volumeWatcher) volumeWatcher(volume);
}

void watchStreamVolume(std::function<void(double)> changed) {
    std::lock_guard lock(volumeMutex);
    volumeWatcher = std::move(changed);
}

std::string audioStreamName() {
    std::lock_guard lock(nameMutex);
    return streamName;
}

} // namespace platform
