/*
 * Converts volumes between 0..1 and the server's scale, and carries them both ways. Setting one
 * sends a request without waiting for its outcome. Listening takes two steps: a subscription event
 * names only the sink input, so its info is queried, and the answer goes to the watch's callback.
 */
#include "platform/linux/PulseVolume.h"

#include <cmath>

namespace platform {
namespace {

// Dropping the reference doesn't cancel the request, which still runs.
void finish(pa_operation* operation) {
    if (operation) pa_operation_unref(operation);
}

void infoArrived(pa_context*, const pa_sink_input_info* info, int end, void* data) {
    // The closing call has a positive `end` and no info; a failed query has a negative one.
    if (end != 0 || info == nullptr) return;
    const auto* watch = static_cast<const SinkInputWatch*>(data);
    watch->heard(info->index, volumeOfPulse(info->volume), watch->data);
}

void eventArrived(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index, void* data) {
    const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    // A removed input has no volume left to query.
    if (facility != PA_SUBSCRIPTION_EVENT_SINK_INPUT || kind == PA_SUBSCRIPTION_EVENT_REMOVE) return;
    finish(pa_context_get_sink_input_info(context, index, infoArrived, data));
}

} // namespace

pa_volume_t pulseVolumeValue(double volume) {
    const double clamped = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    // 0.5 gives 32768 of 65536; 1.3 is clamped to 65536. Rounding lets PulseStream compare volumes
    // as integers.
    return static_cast<pa_volume_t>(std::lround(clamped * PA_VOLUME_NORM));
}

pa_cvolume pulseVolumeOf(double volume, int channels) {
    pa_cvolume out;
    pa_cvolume_set(&out, static_cast<unsigned>(channels), pulseVolumeValue(volume));
    return out;
}

double volumeOfPulse(const pa_cvolume& volume) {
    return static_cast<double>(pa_cvolume_avg(&volume)) / PA_VOLUME_NORM;
}

void setSinkInputVolume(pa_context* context, std::uint32_t sinkInput, double volume) {
    pa_cvolume wanted = pulseVolumeOf(volume, 1);
    // One channel's value: the server sets every channel of the input to it.
    finish(pa_context_set_sink_input_volume(context, sinkInput, &wanted, nullptr, nullptr));
}

void watchSinkInputVolumes(pa_context* context, SinkInputWatch& watch) {
    pa_context_set_subscribe_callback(context, eventArrived, &watch);
    finish(pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr));
}

} // namespace platform
