// Where there is no PulseAudio (Windows), the system wave device is SDL audio alone.
#include "platform/SystemWaveDevices.h"

namespace platform {

WaveDevice* reachablePulseWaveDevice() {
    return nullptr;
}

void finishPulseWaveDevice() {}

void setPulseVolume(double) {}

} // namespace platform
