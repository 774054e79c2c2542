// The session's PulseAudio stream and its connection (see PulseStream.h): making the stream,
// feeding it from the queue, corking, retiring, and finding a lost server or stream again.
#include "platform/linux/PulseStream.h"

#include "platform/AudioThread.h"
#include "platform/Report.h"
#include "platform/SystemWaveDevices.h"
#include "platform/linux/PulseLoop.h"

#include <chrono>

#ifndef GLASSWING_APP_ID
#error "GLASSWING_APP_ID names the desktop entry"
#endif

namespace platform {
namespace {

using std::chrono::milliseconds;

struct PulseOutputSettings {
    // 1024 frames, 23 ms at 44.1 kHz: what SDL's period lets the server hold on the SDL path, so
    // a pause starts to be heard within about the same time; enough to ride out a busy machine.
    int targetFrames;
    // A server that has not answered by then counts as absent (a local socket answers in a few
    // milliseconds); a new stream is ready in about as long.
    milliseconds connectWait;
    // A closed stream plays out the server's buffer (`targetFrames` and a fade, under 50 ms) no
    // longer than this before the next stream is mixed in, whatever the server does.
    milliseconds drainWait;
    // A server or a stream lost under an open device is looked for again this often: twice a
    // second finds one that comes back soon enough for a listener, and costs nothing meanwhile.
    milliseconds retryPeriod;
    const char* applicationName;
    const char* streamRole;
};
constexpr PulseOutputSettings pulseOutput{
    1024, milliseconds(500), milliseconds(200), milliseconds(500), "Glasswing", "music"};

void finish(pa_operation* operation) {
    if (operation) pa_operation_unref(operation);
}

} // namespace

bool PulseStream::reachable() {
    if (!loop) {
        loop = pa_threaded_mainloop_new();
        if (!loop) return false;
        if (pa_threaded_mainloop_start(loop) < 0) {
            pa_threaded_mainloop_free(loop);
            loop = nullptr;
            return false;
        }
    }
    Locked lock(loop);
    if (context && contextState() == PA_CONTEXT_READY) return true;
    dropContext();
    if (!connectContext()) return false;
    waitFor(loop, pulseOutput.connectWait,
            [&] { return !PA_CONTEXT_IS_GOOD(contextState()) || contextState() == PA_CONTEXT_READY; });
    if (contextState() == PA_CONTEXT_READY) return true;
    dropContext();
    return false;
}

void PulseStream::makeRoomFor(const pa_sample_spec& spec) {
    if (stream && !pa_sample_spec_equal(&spec, &sampleSpec)) retireStream();
    waitFor(loop, pulseOutput.drainWait, [&] { return closing == nullptr; });
    dropClosing();
}

bool PulseStream::open(const pa_sample_spec& spec, const std::string& name) {
    sampleSpec = spec;
    streamName = name;
    deviceOpen = true;
    if (stream) {
        goOnInStream();
        return true;
    }
    if (!startStream()) {
        deviceOpen = false;
        return false;
    }
    waitFor(loop, pulseOutput.connectWait, [&] { return stream == nullptr || ready(); });
    if (stream && !ready() && !troubleSaid) {
        report("AUDIO", "the sound server is slow to take a stream; the sound waits for it");
        troubleSaid = true;
    }
    return true;
}

void PulseStream::resume() {
    cancelCorking();
    feed(); // the fade-in is there when the stream starts again
    uncork();
}

void PulseStream::writeAtOnce(const std::vector<std::int16_t>& samples) {
    if (samples.empty() || !ready()) return;
    noteWritten(reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size() * 2);
    pa_stream_write(stream, samples.data(), samples.size() * 2, nullptr, 0, PA_SEEK_RELATIVE);
}

void PulseStream::rename(const std::string& name) {
    if (!deviceOpen) return;
    streamName = name;
    if (ready()) finish(pa_stream_set_name(stream, streamName.c_str(), nullptr, nullptr));
}

void PulseStream::close() {
    deviceOpen = false;
    cancelRetry();
}

void PulseStream::finishClosing() {
    if (!loop) return;
    Locked lock(loop);
    if (!deviceOpen && stream) retireStream();
    waitFor(loop, pulseOutput.drainWait, [&] { return closing == nullptr; });
}

void PulseStream::setVolume(double volume) {
    if (!loop) return;
    if (pa_threaded_mainloop_in_thread(loop)) {
        giveVolume(volume);
        return;
    }
    Locked lock(loop);
    giveVolume(volume);
}

// Starts connecting a new context (the lock held); false when that cannot even start.
bool PulseStream::connectContext() {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, pulseOutput.applicationName);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, GLASSWING_APP_ID);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, GLASSWING_APP_ID);
    context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop), pulseOutput.applicationName,
                                           properties);
    pa_proplist_free(properties);
    if (!context) return false;
    pa_context_set_state_callback(context, contextChanged, this);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0) return true;
    dropContext();
    return false;
}

// A stream for the open device on the connected server at the stream volume, paused (corked)
// if the device is. It becomes ready later (streamChanged), or fails and is made again.
bool PulseStream::startStream() {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, streamName.c_str());
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, pulseOutput.streamRole);
    stream = pa_stream_new_with_proplist(context, streamName.c_str(), &sampleSpec, nullptr, properties);
    pa_proplist_free(properties);
    if (!stream) return false;
    corked = queue.silent();
    dry = false;
    quietBytes = 0;
    pa_stream_set_state_callback(stream, streamChanged, this);
    pa_stream_set_write_callback(stream, wanted, this);
    pa_stream_set_underflow_callback(stream, ranDry, this);
    pa_buffer_attr buffering;
    buffering.maxlength = static_cast<std::uint32_t>(-1);
    buffering.tlength = static_cast<std::uint32_t>(pulseOutput.targetFrames * queue.frameBytes());
    buffering.prebuf = static_cast<std::uint32_t>(-1);
    buffering.minreq = static_cast<std::uint32_t>(-1);
    buffering.fragsize = static_cast<std::uint32_t>(-1);
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | (corked ? PA_STREAM_START_CORKED : 0));
    const pa_cvolume volume = pulseVolumeOf(streamVolume(), sampleSpec.channels);
    if (pa_stream_connect_playback(stream, nullptr, &buffering, flags, &volume, nullptr) == 0) return true;
    dropStream(stream);
    stream = nullptr;
    return false;
}

// The next track in the session's stream: named after it, playing unless the device pauses.
void PulseStream::goOnInStream() {
    cancelCorking();
    finish(pa_stream_set_name(stream, streamName.c_str(), nullptr, nullptr));
    uncork();
    feed();
}

void PulseStream::uncork() {
    if (corked && ready()) finish(pa_stream_cork(stream, 0, nullptr, nullptr));
    if (ready()) corked = false;
}

// The stream of a format no longer wanted: it plays out what the server holds, unless that is
// all silence, and goes.
void PulseStream::retireStream() {
    cancelCorking();
    dropClosing();
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    const bool silentAhead =
        dry || quietBytes >= static_cast<std::size_t>(pulseOutput.targetFrames * queue.frameBytes());
    pa_operation* drain =
        ready() && !corked && !silentAhead ? pa_stream_drain(stream, closedDrained, this) : nullptr;
    if (drain) {
        pa_operation_unref(drain);
        closing = stream;
    } else {
        dropStream(stream);
    }
    stream = nullptr;
}

// The server went away, or dropped the stream, under an open device: try again every
// `retryPeriod`; the stream is made again when the server takes it, and plays on from the
// queue.
void PulseStream::scheduleRetry() {
    if (retry || !deviceOpen) return;
    retry = startTimer(loop, pulseOutput.retryPeriod, retryNow, this);
}

void PulseStream::cancelRetry() {
    if (!retry) return;
    pa_threaded_mainloop_get_api(loop)->time_free(retry);
    retry = nullptr;
}

void PulseStream::retryNow(pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
    auto* self = static_cast<PulseStream*>(data);
    self->cancelRetry();
    if (!self->deviceOpen) return;
    if (self->context && self->contextState() == PA_CONTEXT_READY) {
        if (!self->stream && !self->startStream()) self->scheduleRetry();
        return;
    }
    self->dropContext();
    if (!self->connectContext()) self->scheduleRetry();
}

// Writes as much as the server asks for; once a pause has faded out, drains and then corks.
void PulseStream::feed() {
    if (!ready()) return;
    std::size_t writable = pa_stream_writable_size(stream);
    const auto frame = static_cast<std::size_t>(queue.frameBytes());
    while (writable != static_cast<std::size_t>(-1) && writable >= frame) {
        void* data = nullptr;
        std::size_t size = writable;
        if (pa_stream_begin_write(stream, &data, &size) < 0 || data == nullptr) break;
        size -= size % frame;
        const int took = queue.take(static_cast<std::uint8_t*>(data), static_cast<int>(size));
        if (took <= 0) {
            pa_stream_cancel_write(stream);
            break;
        }
        noteWritten(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(took));
        pa_stream_write(stream, data, static_cast<std::size_t>(took), nullptr, 0, PA_SEEK_RELATIVE);
        writable -= static_cast<std::size_t>(took);
    }
    if (queue.silent() && !corked && !corking) corking = pa_stream_drain(stream, drained, this);
}

void PulseStream::cancelCorking() {
    if (!corking) return;
    pa_operation_cancel(corking);
    pa_operation_unref(corking);
    corking = nullptr;
}

void PulseStream::dropStream(pa_stream* s) {
    pa_stream_set_state_callback(s, nullptr, nullptr);
    pa_stream_set_write_callback(s, nullptr, nullptr);
    pa_stream_set_underflow_callback(s, nullptr, nullptr);
    pa_stream_disconnect(s);
    pa_stream_unref(s);
}

void PulseStream::dropClosing() {
    if (closing) dropStream(closing);
    closing = nullptr;
}

void PulseStream::dropContext() {
    if (!context) return;
    cancelRetry();
    cancelCorking();
    dropClosing();
    if (stream) dropStream(stream);
    stream = nullptr;
    pa_context_set_subscribe_callback(context, nullptr, nullptr);
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
    context = nullptr;
}

void PulseStream::giveVolume(double volume) {
    if (ready()) setSinkInputVolume(context, pa_stream_get_index(stream), volume);
}

void PulseStream::contextChanged(pa_context* c, void* data) {
    auto* self = static_cast<PulseStream*>(data);
    pa_context_state_t state = pa_context_get_state(c);
    if (state == PA_CONTEXT_READY) {
        self->connected = true;
        watchSinkInputVolumes(c, self->volumeWatch);
        if (self->deviceOpen && !self->stream) self->startStream();
    }
    if (!PA_CONTEXT_IS_GOOD(state)) {
        if (self->connected)
            report("AUDIO", "lost the connection to the sound server: %s", pa_strerror(pa_context_errno(c)));
        self->connected = false;
        self->scheduleRetry();
    }
    pa_threaded_mainloop_signal(self->loop, 0);
}

void PulseStream::streamChanged(pa_stream* s, void* data) {
    auto* self = static_cast<PulseStream*>(data);
    if (s == self->stream) {
        const pa_stream_state_t state = pa_stream_get_state(s);
        if (state == PA_STREAM_READY) self->streamReady();
        if (!PA_STREAM_IS_GOOD(state)) self->streamLost();
    }
    pa_threaded_mainloop_signal(self->loop, 0);
}

// The stream is there: at the stream volume, playing unless paused, fed from the queue.
void PulseStream::streamReady() {
    troubleSaid = false;
    giveVolume(streamVolume());
    if (!queue.silent()) uncork();
    feed();
}

// The server dropped the stream (its sink went, or it refused one). Said once while the server
// itself stays; a lost server is said by contextChanged, which also looks for it again.
void PulseStream::streamLost() {
    const bool serverStays = context && PA_CONTEXT_IS_GOOD(contextState());
    if (serverStays && !troubleSaid)
        report("AUDIO", "the sound server dropped the stream (%s); it is made again when a sink takes it",
               pa_strerror(pa_context_errno(context)));
    if (serverStays) troubleSaid = true;
    cancelCorking();
    dropStream(stream);
    stream = nullptr;
    corked = false;
    if (serverStays) scheduleRetry();
}

void PulseStream::volumeHeard(std::uint32_t sinkInput, double volume, void* data) {
    auto* self = static_cast<PulseStream*>(data);
    if (!self->stream || sinkInput != pa_stream_get_index(self->stream)) return;
    // Our own setting comes back as it was given: only another volume is news.
    if (pulseVolumeValue(volume) != pulseVolumeValue(streamVolume())) streamVolumeHeard(volume);
}

void PulseStream::wanted(pa_stream* s, std::size_t, void* data) {
    auto* self = static_cast<PulseStream*>(data);
    if (!self->raised) raiseAudioThread();
    self->raised = true;
    if (s == self->stream) self->feed();
}

// Counts the silence at the end of what has been written (a track's end is followed by buffers
// of silence until the next track starts).
void PulseStream::noteWritten(const std::uint8_t* bytes, std::size_t length) {
    dry = false;
    std::size_t sound = length;
    while (sound > 0 && bytes[sound - 1] == 0) --sound;
    quietBytes = sound == 0 ? quietBytes + length : length - sound;
}

void PulseStream::ranDry(pa_stream* s, void* data) {
    auto* self = static_cast<PulseStream*>(data);
    if (s == self->stream) self->dry = true;
}

// The fade of a pause has been played: cork, unless a restart came meanwhile.
void PulseStream::drained(pa_stream* s, int success, void* data) {
    auto* self = static_cast<PulseStream*>(data);
    finish(self->corking);
    self->corking = nullptr;
    if (success && s == self->stream && self->queue.silent()) {
        finish(pa_stream_cork(s, 1, nullptr, nullptr));
        self->corked = true;
    }
    pa_threaded_mainloop_signal(self->loop, 0);
}

void PulseStream::closedDrained(pa_stream* s, int, void* data) {
    auto* self = static_cast<PulseStream*>(data);
    if (s == self->closing) self->dropClosing();
    pa_threaded_mainloop_signal(self->loop, 0);
}

} // namespace platform
