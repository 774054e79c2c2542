// The stream's own volume on a PulseAudio server: what desktop mixers show beside the stream.
//
// A volume of our own runs from 0 (silent) to 1 (full) and maps straight onto the server's scale:
// v is v * PA_VOLUME_NORM, so 0.5 is what `pactl` and the mixers show as 50 % (the server then
// applies its own cubic curve to the samples). The server is asked to tell of every change to a
// sink input; the device hears those of its own stream, whoever made them.
// Thread rule: every function here is called with the main loop's lock held (Locked); the
// callback runs on the loop's thread.
#pragma once

#include <cstdint>
#include <pulse/pulseaudio.h>

namespace platform {

// `volume` on the server's scale.
pa_volume_t pulseVolumeValue(double volume);
// `volume` on every one of `channels` channels.
pa_cvolume pulseVolumeOf(double volume, int channels);
// The volume that the server's `volume` stands for (its channels' average).
double volumeOfPulse(const pa_cvolume& volume);

// Asks the server for the sink input's volume to be `volume`.
void setSinkInputVolume(pa_context* context, std::uint32_t sinkInput, double volume);

// Calls heard(sinkInput, volume, data) on the loop's thread whenever a sink input's volume may
// have changed (after a subscription event, with the volume read back from the server).
// `watch` must outlive the context.
struct SinkInputWatch {
    void (*heard)(std::uint32_t sinkInput, double volume, void* data);
    void* data;
};
void watchSinkInputVolumes(pa_context* context, SinkInputWatch& watch);

} // namespace platform
