// The system wave device over SDL audio (where PulseAudio is not used straight).
//
// SDL pulls sound from its own thread through a callback; the callback copies from the queue of
// written buffers and marks each one done when it has copied its last byte. The queue and the
// fade state (pcm/PcmQueue.h) are what the callback shares with the writer, so they sit
// behind a mutex; the callback holds it only while copying one period. When the queue runs dry
// SDL gets silence. SDL converts nothing: the device opens at the buffers' own rate and channel
// count, so what SDL hands on is exactly what was written, apart from the ramps of the fades.
// Pause, restart and reset act here, at the device side: a pause ramps the next few milliseconds
// down and then holds the queue where it is (SDL plays silence), a restart ramps up from the very
// next queued sample, and a reset ramps down before it drops the queue. Each ramp begins at the
// next period SDL asks for, so a pause is heard within about one period plus the sound server's
// own buffer. A reset takes the fade out of the queue at once; the stream plays it before
// anything queued after it.
// One SDL device serves the whole session: a close keeps it open (playing silence), and the next
// open of the same rate and channel count goes on in it, so the next track follows the fade at
// once and no open ever meets a device still closing (SDL's dummy and disk outputs, and many
// ALSA devices, take one opening at a time). Only a new format lets the device go, on the
// opening thread itself: it plays out its fade and what the sound server holds (`drainPeriods`
// of silence, waited for at most `drainWait`), SDL closes it, and only then is the next opened.
// The stream volume (WaveDevice.h) scales every sample on its way to SDL (pcm/PcmGain.h).
// Desktop mixers see the application "Glasswing", the stream named after the track, role "music".
#include "pcm/PcmGain.h"
#include "pcm/PcmQueue.h"
#include "platform/AudioThread.h"
#include "platform/SystemWaveDevices.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct SdlOutputSettings {
    // 2048 frames, about 46 ms at 44.1 kHz: one of the audio driver's buffers a period, so SDL's
    // thread wakes no more often than a buffer finishes (21 times a second rather than 43 at
    // 1024). A pause starts its fade within one period, and the sound server holds about one
    // period, enough to ride out a busy machine (512 frames made PulseAudio run dry again and
    // again with both cores loaded).
    Uint16 periodFrames;
    // A device let go waits to play out (its fade and `drainPeriods`, under 100 ms) no longer
    // than this, and an open device for its first buffer (a refill pass, a few ms) no longer than
    // the next: a device or a thread that stalls must not hold the sound.
    std::chrono::milliseconds drainWait;
    std::chrono::milliseconds firstBufferWait;
    // A stream has played out when it has handed SDL this many periods of silence in a row: the
    // sound server holds about one period, and mixes a new stream in over what it had rendered
    // ahead, less than one more.
    int drainPeriods;
    const char* applicationName;
    const char* streamRole;
};
constexpr SdlOutputSettings sdlOutput{
    2048, std::chrono::milliseconds(200), std::chrono::milliseconds(100), 2, "Glasswing", "music"};

void nameSdlOutput() {
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, sdlOutput.applicationName);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, sdlOutput.streamRole);
    // SDL's audio thread asks for real-time scheduling where the system grants it, so that a
    // busy machine does not make the sound server run dry and drop samples.
    SDL_SetHint(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL, "1");
    // SDL hands the role hint to PipeWire only; for PulseAudio, libpulse itself adds the
    // properties named in PULSE_PROP_* to every stream of the process. A user's own setting wins.
    SDL_setenv("PULSE_PROP_media.role", sdlOutput.streamRole, 0);
}

bool startAudio() {
    if (SDL_WasInit(SDL_INIT_AUDIO)) return true;
    nameSdlOutput();
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

// The session's SDL device, open from the first open until the format changes or the session ends.
struct Stream {
    SDL_AudioDeviceID id = 0;
    int rate = 0, channels = 0;
    std::vector<std::int16_t> tail; // the faded end a reset left, played before anything else
    std::size_t tailPlayed = 0;     // samples of `tail` already played
    bool written = false;           // a buffer has come since the last open
    int quietPeriods = 0;           // periods in a row that were all silence
    bool raised = false;            // the callback's thread has asked for its priority
};

class SdlWaveDevice final : public WaveDevice {
  public:
    bool open(const WaveFormat& format) override {
        if (isOpen || !startAudio()) return false;
        const int rate = static_cast<int>(format.samplesPerSec), channels = format.channels;
        if (stream && (stream->rate != rate || stream->channels != channels)) letGo();
        // SDL's calls take its device lock, which its audio thread holds while it calls `copy`
        // (which takes ours): they are made without ours held. A new device starts paused.
        SDL_AudioDeviceID started = 0;
        if (!stream) {
            std::unique_ptr<Stream> opened = openStream(rate, channels);
            if (!opened) return false;
            started = opened->id;
            std::lock_guard lock(queueMutex);
            stream = std::move(opened);
        }
        {
            std::lock_guard lock(queueMutex);
            queue.begin(format);
            stream->written = false;
            isOpen = true;
        }
        if (started != 0) SDL_PauseAudioDevice(started, 0);
        return true;
    }

    bool write(WaveHeader& header) override {
        std::lock_guard lock(queueMutex);
        queue.push(header);
        if (stream) stream->written = true;
        changed.notify_all();
        return true;
    }

    bool pause() override {
        std::lock_guard lock(queueMutex);
        queue.fadeOut();
        return true;
    }

    bool restart() override {
        std::lock_guard lock(queueMutex);
        queue.fadeIn();
        return true;
    }

    // The fade is taken out of the queued buffers at once into the stream's tail, so that the
    // buffers go back to their owner now and the stream plays the fade on its own.
    bool reset() override {
        std::lock_guard lock(queueMutex);
        std::vector<std::int16_t> tail = queue.reset();
        if (stream && !tail.empty()) {
            stream->tail.erase(stream->tail.begin(),
                               stream->tail.begin() + static_cast<std::ptrdiff_t>(stream->tailPlayed));
            stream->tail.insert(stream->tail.end(), tail.begin(), tail.end());
            stream->tailPlayed = 0;
        }
        return true;
    }

    // The device stays open for the next track; it plays what is left of its fade, then silence.
    bool close() override {
        std::lock_guard lock(queueMutex);
        if (!queue.empty()) return false; // buffers still queued
        isOpen = false;
        return true;
    }

    std::uint32_t framesPlayed() override { return queue.played(); }

    // The end of the session: a closed device plays out and goes.
    void finishClosing() {
        if (!isOpen && stream) letGo();
    }

  private:
    std::unique_ptr<Stream> openStream(int rate, int channels) {
        auto opened = std::make_unique<Stream>();
        opened->rate = rate;
        opened->channels = channels;
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_S16LSB;
        want.channels = static_cast<Uint8>(channels);
        want.samples = sdlOutput.periodFrames;
        want.callback = pull;
        want.userdata = this;
        SDL_AudioSpec have{};
        opened->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (opened->id == 0) return nullptr;
        return opened;
    }

    // Lets the device go once it has played out, within `drainWait`; SDL's own close waits for
    // its thread, which is never held in the callback longer than `firstBufferWait`.
    void letGo() {
        {
            std::unique_lock lock(queueMutex);
            changed.wait_for(lock, sdlOutput.drainWait, [&] {
                return stream->tailPlayed >= stream->tail.size() &&
                       stream->quietPeriods >= sdlOutput.drainPeriods;
            });
        }
        SDL_CloseAudioDevice(stream->id);
        std::lock_guard lock(queueMutex);
        stream.reset();
    }

    static void pull(void* device, Uint8* bytes, int length) {
        static_cast<SdlWaveDevice*>(device)->copy(bytes, length);
    }

    // SDL asks for one period: first what is left of a fade, then the queue while the device is
    // open. An open device waits briefly for its first buffer, so that a track starts with its own
    // first sample rather than a period of silence.
    void copy(Uint8* bytes, int length) {
        std::unique_lock lock(queueMutex);
        if (!stream) {
            std::memset(bytes, 0, static_cast<size_t>(length));
            return;
        }
        Stream& s = *stream;
        if (!s.raised) raiseAudioThread();
        s.raised = true;
        std::size_t samples = std::min(s.tail.size() - s.tailPlayed, static_cast<std::size_t>(length / 2));
        // An empty tail may have no storage at all: memcpy must not be handed its null.
        if (samples > 0) std::memcpy(bytes, s.tail.data() + s.tailPlayed, samples * 2);
        s.tailPlayed += samples;
        int copied = static_cast<int>(samples * 2);
        if (isOpen && !s.written && copied < length)
            changed.wait_for(lock, sdlOutput.firstBufferWait, [&] { return s.written || !isOpen; });
        if (isOpen) copied += queue.take(bytes + copied, length - copied);
        std::memset(bytes + copied, 0, static_cast<size_t>(length - copied));
        applyGain(reinterpret_cast<std::int16_t*>(bytes), copied / 2, streamVolume());
        const bool quiet = std::all_of(bytes, bytes + copied, [](Uint8 b) { return b == 0; });
        s.quietPeriods = quiet ? s.quietPeriods + 1 : 0;
        changed.notify_all();
    }

    std::mutex queueMutex;
    std::condition_variable changed; // a write, a period played
    PcmQueue queue;
    std::unique_ptr<Stream> stream; // the open SDL device, under the mutex
    bool isOpen = false;            // between open and close; under the mutex for the callback
};

// SDL opens one output a process here; never destroyed: the track player, a global of its own,
// may still close it at exit.
SdlWaveDevice& theSdlDevice() {
    static SdlWaveDevice* device = new SdlWaveDevice;
    return *device;
}

} // namespace

void prepareSystemAudio() {
    holdBackAlsaMessages();
    nameSdlOutput();
}

WaveDevice& sdlWaveDevice() {
    return theSdlDevice();
}

void finishSdlWaveDevice() {
    theSdlDevice().finishClosing();
}

} // namespace platform
