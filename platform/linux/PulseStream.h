// The session's stream on a PulseAudio server (or PipeWire's PulseAudio server) and the
// connection it rides on: where the PulseAudio wave device (PulseWaveDevice.cpp) sends its sound.
//
// libpulse's threaded main loop runs the connection on a thread of its own; whenever the server
// asks for sound, the write callback takes frames from the device's queue (pcm/PcmQueue.h),
// which marks each buffer done when its last byte has gone to the server. When the queue runs
// dry nothing is written, and the server waits for the next buffer. Once a pause's fade-out is
// written the stream drains (the server plays it) and is then corked: mixers show it paused and
// nothing more is mixed. A resume uncorks it.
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
// Every new stream starts at the session's stream volume (SystemWaveDevices.h, PulseVolume.h), a
// volume set is given to the stream, and a change in a mixer is heard.
// Desktop mixers see the application "Glasswing" with the desktop entry's icon and id, the stream
// named after the track, role "music".
// Thread rule: the main loop's lock guards everything here and the queue; `reachable`,
// `finishClosing` and `setVolume` take it themselves, every other call is made with it held
// (Locked), and the callbacks run with it held.
#pragma once

#include "pcm/PcmQueue.h"
#include "platform/linux/PulseVolume.h"

#include <cstddef>
#include <cstdint>
#include <pulse/pulseaudio.h>
#include <string>
#include <vector>

namespace platform {

class PulseStream {
  public:
    // The stream is fed from `queue`, the device's.
    explicit PulseStream(PcmQueue& queue) : queue(queue) {}
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    // Connected, or connects within `connectWait`; false when no server answers.
    bool reachable();
    // The loop whose lock guards the stream; null until the first `reachable`.
    pa_threaded_mainloop* mainLoop() const { return loop; }

    // Between `open` and `close`, even while the server is away.
    bool isOpen() const { return deviceOpen; }
    // Before the queue begins a stream of `spec`: the stream of another format is retired, and
    // one retired earlier has played out (or `drainWait` has passed).
    void makeRoomFor(const pa_sample_spec& spec);
    // The device opens for the track `name`: it goes on in the session's stream, or a stream is
    // made; false when not even that can start.
    bool open(const pa_sample_spec& spec, const std::string& name);
    // Writes as much of the queue as the server asks for; once a pause has faded out, drains and
    // then corks.
    void feed();
    // The queue has begun its fade-in: the stream plays on from it.
    void resume();
    // Writes the rest of a fade that a reset took out of the queue, at once.
    void writeAtOnce(const std::vector<std::int16_t>& samples);
    // The open device's stream takes the name of the track now heard in it.
    void rename(const std::string& name);
    // The device closes: nothing is written while it is closed; the stream stays for the next open.
    void close();

    // The end of the session: a closed device's stream plays out what the server holds.
    void finishClosing();
    // Gives the stream `volume`; from any thread, the loop's own too.
    void setVolume(double volume);

  private:
    pa_context_state_t contextState() const { return pa_context_get_state(context); }
    bool ready() const { return stream && pa_stream_get_state(stream) == PA_STREAM_READY; }

    bool connectContext();
    bool startStream();
    void goOnInStream();
    void uncork();
    void retireStream();
    void scheduleRetry();
    void cancelRetry();
    void cancelCorking();
    void dropStream(pa_stream* s);
    void dropClosing();
    void dropContext();
    void giveVolume(double volume);
    void streamReady();
    void streamLost();
    void noteWritten(const std::uint8_t* bytes, std::size_t length);

    static void retryNow(pa_mainloop_api*, pa_time_event*, const timeval*, void* data);
    static void contextChanged(pa_context* c, void* data);
    static void streamChanged(pa_stream* s, void* data);
    static void volumeHeard(std::uint32_t sinkInput, double volume, void* data);
    static void wanted(pa_stream* s, std::size_t, void* data);
    static void ranDry(pa_stream* s, void* data);
    static void drained(pa_stream* s, int success, void* data);
    static void closedDrained(pa_stream* s, int, void* data);

    PcmQueue& queue;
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
    bool deviceOpen = false;        // see isOpen
    bool troubleSaid = false;       // a stream that is slow or dropped has been said
    pa_sample_spec sampleSpec{};    // of the stream
    std::string streamName;         // of the open device
    pa_time_event* retry = nullptr; // the next try to reach a lost server or make a lost stream
    bool raised = false;            // the main loop's thread has asked for its priority
    SinkInputWatch volumeWatch{volumeHeard, this};
};

} // namespace platform
