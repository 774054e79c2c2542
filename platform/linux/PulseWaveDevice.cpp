// The system wave device straight on PulseAudio (or PipeWire's PulseAudio server).
//
// libpulse's threaded main loop runs the connection on a thread of its own; whenever the server
// asks for sound, its write callback takes frames from the queue of written buffers with the
// fades of audio/PcmQueue.h, and marks each buffer done when its last byte has gone to the
// server. When the queue runs dry nothing is written, and the server waits for the next buffer.
// A pause writes the fade-out, waits until the server has played it (a drain) and then corks the
// stream: mixers show it paused and nothing more is mixed. A restart uncorks it and writes the
// fade-in from the very next queued frame. A reset writes the rest of a fade-out at once and
// hands every queued buffer back.
// One stream serves the whole session: a close keeps it, and the next open of the same rate and
// channel count goes on in it, renamed after the new track. So a track change costs no new
// stream's start-up (nor, on a sink that no stream held meanwhile, the long stretch the sink had
// rendered ahead, some 2 s on a null sink), the next track follows in order what the server still
// holds of the last one, and the mixer's volume and place for the stream stay. Only a new format
// retires the stream: it plays out what the server holds (a drain, unless all that is silence)
// before the new one is mixed in. At the end of the session the stream plays out the same way.
// The server holds `targetFrames` ahead of what is heard, as SDL's period does on the SDL path, so
// a pause is heard as quickly.
// Nothing here waits on the server for long: an open that finds the server busy (stalled, or
// slow to make the stream) succeeds all the same, its buffers waiting until the stream is there.
// A server that goes away, or a stream it drops (its sink unloaded), is said once on stderr; the
// open device then looks again every `retryPeriod`, its buffers waiting, and plays on from the
// queue on the server or sink that came back (what the old one still held is lost with it).
// The stream's volume is the session's stream volume (SystemWaveDevices.h, PulseVolume.h): every
// new stream starts at it, a volume set is given to the stream, and a change in a mixer is heard.
// Desktop mixers see the application "Glasswing" with the desktop entry's icon and id, the stream
// named after the track, role "music".
// Thread rule: the main loop's lock guards the queue, the streams and the flags here; the owner
// thread takes it for every call, the callbacks run with it held. Only buffer done flags and the
// played position are read without it (atomics).
#include "audio/PcmQueue.h"
#include "platform/AudioThread.h"
#include "platform/Report.h"
#include "platform/SystemWaveDevices.h"
#include "platform/linux/PulseLoop.h"
#include "platform/linux/PulseVolume.h"

#include <chrono>
#include <pulse/pulseaudio.h>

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

class PulseWaveDevice final : public WaveDevice {
  public:
    // Connected, or connects within `connectWait`; false when no server answers.
    bool reachable() {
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

    // False without a server, or for a format no stream can have.
    bool open(const WaveFormat& format) override {
        if (!reachable()) return false;
        Locked lock(loop);
        if (isOpen) return false;
        const pa_sample_spec spec{PA_SAMPLE_S16LE, format.samplesPerSec,
                                  static_cast<std::uint8_t>(format.channels)};
        if (!pa_sample_spec_valid(&spec)) return false;
        if (stream && !pa_sample_spec_equal(&spec, &sampleSpec)) retireStream();
        waitFor(loop, pulseOutput.drainWait, [&] { return closing == nullptr; });
        dropClosing();
        sampleSpec = spec;
        streamName = audioStreamName();
        queue.begin(format);
        isOpen = true;
        if (stream) {
            goOnInStream();
            return true;
        }
        if (!startStream()) {
            isOpen = false;
            return false;
        }
        waitFor(loop, pulseOutput.connectWait, [&] { return stream == nullptr || ready(); });
        if (stream && !ready() && !troubleSaid) {
            report("AUDIO", "the sound server is slow to take a stream; the sound waits for it");
            troubleSaid = true;
        }
        return true;
    }

    bool write(WaveHeader& header) override {
        Locked lock(loop);
        queue.push(header);
        feed();
        return true;
    }

    bool pause() override {
        Locked lock(loop);
        queue.fadeOut();
        feed();
        return true;
    }

    bool restart() override {
        Locked lock(loop);
        queue.fadeIn();
        cancelCorking();
        feed(); // the fade-in is there when the stream starts again
        uncork();
        return true;
    }

    bool reset() override {
        Locked lock(loop);
        std::vector<std::int16_t> tail = queue.reset();
        if (!tail.empty() && ready()) {
            noteWritten(reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size() * 2);
            pa_stream_write(stream, tail.data(), tail.size() * 2, nullptr, 0, PA_SEEK_RELATIVE);
        }
        return true;
    }

    // The stream stays for the next open; while the device is closed nothing is written to it.
    // False while buffers are still queued.
    bool close() override {
        if (!loop) return true;
        Locked lock(loop);
        if (!queue.empty()) return false;
        isOpen = false;
        cancelRetry();
        return true;
    }

    std::uint32_t framesPlayed() override { return queue.played(); }

    // The end of the session: a closed device's stream plays out what the server holds.
    void finishClosing() {
        if (!loop) return;
        Locked lock(loop);
        if (!isOpen && stream) retireStream();
        waitFor(loop, pulseOutput.drainWait, [&] { return closing == nullptr; });
    }

    void setVolume(double volume) {
        if (!loop) return;
        if (pa_threaded_mainloop_in_thread(loop)) {
            giveVolume(volume);
            return;
        }
        Locked lock(loop);
        giveVolume(volume);
    }

  private:
    pa_context_state_t contextState() const { return pa_context_get_state(context); }
    bool ready() const { return stream && pa_stream_get_state(stream) == PA_STREAM_READY; }

    // Starts connecting a new context (the lock held); false when that cannot even start.
    bool connectContext() {
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, pulseOutput.applicationName);
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, GLASSWING_APP_ID);
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, GLASSWING_APP_ID);
        context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop),
                                               pulseOutput.applicationName, properties);
        pa_proplist_free(properties);
        if (!context) return false;
        pa_context_set_state_callback(context, contextChanged, this);
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0) return true;
        dropContext();
        return false;
    }

    // A stream for the open device on the connected server at the stream volume, paused (corked)
    // if the device is. It becomes ready later (streamChanged), or fails and is made again.
    bool startStream() {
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
        if (pa_stream_connect_playback(stream, nullptr, &buffering, flags, &volume, nullptr) == 0)
            return true;
        dropStream(stream);
        stream = nullptr;
        return false;
    }

    // The next track in the session's stream: named after it, playing unless the device pauses.
    void goOnInStream() {
        cancelCorking();
        finish(pa_stream_set_name(stream, streamName.c_str(), nullptr, nullptr));
        uncork();
        feed();
    }

    void uncork() {
        if (corked && ready()) finish(pa_stream_cork(stream, 0, nullptr, nullptr));
        if (ready()) corked = false;
    }

    // The stream of a format no longer wanted: it plays out what the server holds, unless that is
    // all silence, and goes.
    void retireStream() {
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
    void scheduleRetry() {
        if (retry || !isOpen) return;
        retry = startTimer(loop, pulseOutput.retryPeriod, retryNow, this);
    }

    void cancelRetry() {
        if (!retry) return;
        pa_threaded_mainloop_get_api(loop)->time_free(retry);
        retry = nullptr;
    }

    static void retryNow(pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
        auto* self = static_cast<PulseWaveDevice*>(data);
        self->cancelRetry();
        if (!self->isOpen) return;
        if (self->context && self->contextState() == PA_CONTEXT_READY) {
            if (!self->stream && !self->startStream()) self->scheduleRetry();
            return;
        }
        self->dropContext();
        if (!self->connectContext()) self->scheduleRetry();
    }

    // Writes as much as the server asks for; once a pause has faded out, drains and then corks.
    void feed() {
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

    void cancelCorking() {
        if (!corking) return;
        pa_operation_cancel(corking);
        pa_operation_unref(corking);
        corking = nullptr;
    }

    void dropStream(pa_stream* s) {
        pa_stream_set_state_callback(s, nullptr, nullptr);
        pa_stream_set_write_callback(s, nullptr, nullptr);
        pa_stream_set_underflow_callback(s, nullptr, nullptr);
        pa_stream_disconnect(s);
        pa_stream_unref(s);
    }

    void dropClosing() {
        if (closing) dropStream(closing);
        closing = nullptr;
    }

    void dropContext() {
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

    void giveVolume(double volume) {
        if (ready()) setSinkInputVolume(context, pa_stream_get_index(stream), volume);
    }

    static void contextChanged(pa_context* c, void* data) {
        auto* self = static_cast<PulseWaveDevice*>(data);
        pa_context_state_t state = pa_context_get_state(c);
        if (state == PA_CONTEXT_READY) {
            self->connected = true;
            watchSinkInputVolumes(c, self->volumeWatch);
            if (self->isOpen && !self->stream) self->startStream();
        }
        if (!PA_CONTEXT_IS_GOOD(state)) {
            if (self->connected)
                report("AUDIO", "lost the connection to the sound server: %s",
                       pa_strerror(pa_context_errno(c)));
            self->connected = false;
            self->scheduleRetry();
        }
        pa_threaded_mainloop_signal(self->loop, 0);
    }

    static void streamChanged(pa_stream* s, void* data) {
        auto* self = static_cast<PulseWaveDevice*>(data);
        if (s == self->stream) {
            const pa_stream_state_t state = pa_stream_get_state(s);
            if (state == PA_STREAM_READY) self->streamReady();
            if (!PA_STREAM_IS_GOOD(state)) self->streamLost();
        }
        pa_threaded_mainloop_signal(self->loop, 0);
    }

    // The stream is there: at the stream volume, playing unless paused, fed from the queue.
    void streamReady() {
        troubleSaid = false;
        giveVolume(streamVolume());
        if (!queue.silent()) uncork();
        feed();
    }

    // The server dropped the stream (its sink went, or it refused one). Said once while the server
    // itself stays; a lost server is said by contextChanged, which also looks for it again.
    void streamLost() {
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

    static void volumeHeard(std::uint32_t sinkInput, double volume, void* data) {
        auto* self = static_cast<PulseWaveDevice*>(data);
        if (!self->stream || sinkInput != pa_stream_get_index(self->stream)) return;
        // Our own setting comes back as it was given: only another volume is news.
        if (pulseVolumeValue(volume) != pulseVolumeValue(streamVolume())) streamVolumeHeard(volume);
    }

    static void wanted(pa_stream* s, std::size_t, void* data) {
        auto* self = static_cast<PulseWaveDevice*>(data);
        if (!self->raised) raiseAudioThread();
        self->raised = true;
        if (s == self->stream) self->feed();
    }

    // Counts the silence at the end of what has been written (a track's end is followed by buffers
    // of silence until the next track starts).
    void noteWritten(const std::uint8_t* bytes, std::size_t length) {
        dry = false;
        std::size_t sound = length;
        while (sound > 0 && bytes[sound - 1] == 0) --sound;
        quietBytes = sound == 0 ? quietBytes + length : length - sound;
    }

    static void ranDry(pa_stream* s, void* data) {
        auto* self = static_cast<PulseWaveDevice*>(data);
        if (s == self->stream) self->dry = true;
    }

    // The fade of a pause has been played: cork, unless a restart came meanwhile.
    static void drained(pa_stream* s, int success, void* data) {
        auto* self = static_cast<PulseWaveDevice*>(data);
        finish(self->corking);
        self->corking = nullptr;
        if (success && s == self->stream && self->queue.silent()) {
            finish(pa_stream_cork(s, 1, nullptr, nullptr));
            self->corked = true;
        }
        pa_threaded_mainloop_signal(self->loop, 0);
    }

    static void closedDrained(pa_stream* s, int, void* data) {
        auto* self = static_cast<PulseWaveDevice*>(data);
        if (s == self->closing) self->dropClosing();
        pa_threaded_mainloop_signal(self->loop, 0);
    }

    pa_threaded_mainloop* loop = nullptr; // started at the first open, runs as long as the process
    pa_context* context = nullptr;
    bool connected = false;          // the context has been ready: its loss is news
    pa_stream* stream = nullptr;     // the session's stream, kept while closed
    pa_stream* closing = nullptr;    // a retired stream while it plays out
    pa_operation* corking = nullptr; // the drain after a pause's fade, before the cork
    bool corked = false;
    // The server has played everything written (it said so, and nothing came since), or all it
    // can still hold is silence: a retired stream need not wait for a drain, which the server
    // answers only some 40 ms later.
    bool dry = false;
    std::size_t quietBytes = 0;     // zeros at the end of what has been written
    bool isOpen = false;            // between open and close, even while the server is away
    bool troubleSaid = false;       // a stream that is slow or dropped has been said
    pa_sample_spec sampleSpec{};    // of the stream
    std::string streamName;         // of the open device
    pa_time_event* retry = nullptr; // the next try to reach a lost server or make a lost stream
    bool raised = false;            // the main loop's thread has asked for its priority
    SinkInputWatch volumeWatch{volumeHeard, this};
    PcmQueue queue;
};

// Never destroyed: the track player, a global of its own, may still close it at exit.
PulseWaveDevice& thePulseDevice() {
    static PulseWaveDevice* device = new PulseWaveDevice;
    return *device;
}

} // namespace

WaveDevice* reachablePulseWaveDevice() {
    return thePulseDevice().reachable() ? &thePulseDevice() : nullptr;
}

void finishPulseWaveDevice() {
    thePulseDevice().finishClosing();
}

void setPulseVolume(double volume) {
    thePulseDevice().setVolume(volume);
}

} // namespace platform
