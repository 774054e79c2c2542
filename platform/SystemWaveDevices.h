// The sound outputs behind `systemWaveDevice` (platform/SystemWaveDevice.cpp chooses between
// them at every open): PulseAudio straight through libpulse where a server answers, so that a
// paused stream corks, else SDL audio (ALSA, SDL's disk writer of the tests, Windows).
// Thread rule: as WaveDevice; the owner thread makes every call.
#pragma once

#include "platform/WaveDevice.h"

#include <string>

namespace platform {

WaveDevice& sdlWaveDevice();
void finishSdlWaveDevice();

// The PulseAudio device, connected, or null when no server answers soon (none is ever started).
WaveDevice* reachablePulseWaveDevice();
// Waits (briefly) until the PulseAudio device's last stream has played out.
void finishPulseWaveDevice();

// Renames the PulseAudio device's open stream after the track now heard in it.
void renamePulseStream(const std::string& name);
// Tells the PulseAudio device of a volume set through setStreamVolume: its stream takes it.
void setPulseVolume(double volume);
// A device heard the desktop's mixer give its stream `volume`: it becomes the stream volume, and
// the watcher hears of it.
void streamVolumeHeard(double volume);

// Keeps the sound library's own messages off stderr (ALSA's, where there is ALSA).
void holdBackAlsaMessages();

// The name the next stream takes (the track's title, see nameAudioStream).
std::string audioStreamName();

} // namespace platform
