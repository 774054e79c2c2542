// Where there is no PulseAudio (Windows), the system wave device is SDL audio alone, and there is
// no ALSA to quieten.
#include "platform/SystemWaveDevices.h"

namespace platform {

WaveDevice* reachablePulseWaveDevice() {
    return nullptr;
}

void finishPulseWaveDevice() {}

void setPulseVolume(double) {}

void renamePulseStream(const std::string&) {}

void holdBackAlsaMessages() {}

} // namespace platform
