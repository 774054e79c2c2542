// The system wave device over SDL audio (where PulseAudio is not used straight).
//
// SDL pulls sound from its own thread through a callback; the callback copies from the queue of
// written buffers and marks each one done when it has copied its last byte. The queue and the
// fade state (audio/PcmQueue.h) are what the callback shares with the writer, so they sit
// behind a mutex; the callback holds it only while copying one period. When the queue runs dry
// SDL gets silence. SDL converts nothing: the device opens at the buffers' own rate and channel
// count, so what SDL hands on is exactly what was written, apart from the ramps of the fades.
// Pause, restart and reset act here, at the device side: a pause ramps the next few milliseconds
// down and then holds the queue where it is (SDL plays silence), a restart ramps up from the very
// next queued sample, and a reset ramps down before it drops the queue. Each ramp begins at the
// next period SDL asks for, so a pause is heard within about one period plus the sound server's
// own buffer. A reset takes the fade out of the queue at once; the closed stream plays it, then
// silence until the sound server has played everything it had, and only then does the next
// stream open; SDL winds the old one down on a thread of its own meanwhile. After the end of a
// track the old stream has long been silent, so the next track follows at once.
// Desktop mixers see the application "Glasswing", the stream named after the track, role "music".
#include "platform/AudioThread.h"
#include "audio/PcmQueue.h"
#include "platform/SystemWaveDevices.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

constexpr int errorNoDevice = 2;      // no sound device could be opened with the format
constexpr int errorStillPlaying = 33; // close with buffers still queued

struct SdlOutputSettings {
    // 2048 frames, about 46 ms at 44.1 kHz: one of the audio driver's buffers a period, so SDL's
    // thread wakes no more often than a buffer finishes (21 times a second rather than 43 at
    // 1024). A pause starts its fade within one period, and the sound server holds about one
    // period, enough to ride out a busy machine (512 frames made PulseAudio run dry again and
    // again with both cores loaded).
    Uint16 periodFrames;
    // A closing stream waits to play out (its fade and `drainPeriods`, under 100 ms) no longer
    // than this, and a new stream for its first buffer (a refill pass, a few ms) no longer than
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

class SdlWaveDevice;

// One opening of the SDL device. A stream that has been closed may still be asked for sound
// while SDL winds it down; it then plays what was left of its fade, then silence.
struct Stream {
    SdlWaveDevice* owner = nullptr;
    SDL_AudioDeviceID id = 0;
    std::vector<std::int16_t> tail; // the faded end a reset left, played before SDL closes
    std::size_t tailPlayed = 0;     // samples of `tail` already played
    bool written = false;           // a buffer has come since the open
    int quietPeriods = 0;           // periods in a row that were all silence
    bool raised = false;            // the callback's thread has asked for its priority
};

class SdlWaveDevice final : public WaveDevice {
  public:
    int open(unsigned, const WaveFormat& format) override {
        if (current) return errorNoDevice;
        if (!startAudio()) return errorNoDevice;
        {
            // The previous stream's sound must have played out before the next one is mixed in.
            std::unique_lock lock(queueMutex);
            changed.wait_for(lock, sdlOutput.drainWait, [&] { return closing == nullptr; });
        }
        auto stream = std::make_unique<Stream>();
        stream->owner = this;
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(format.samplesPerSec);
        want.format = AUDIO_S16LSB;
        want.channels = static_cast<Uint8>(format.channels);
        want.samples = sdlOutput.periodFrames;
        want.callback = pull;
        want.userdata = stream.get();
        {
            std::lock_guard lock(queueMutex);
            queue.begin(format);
            current = stream.get();
        }
        SDL_AudioSpec have{};
        stream->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (stream->id == 0) {
            std::lock_guard lock(queueMutex);
            current = nullptr;
            return errorNoDevice;
        }
        SDL_PauseAudioDevice(stream->id, 0);
        open_ = std::move(stream);
        return 0;
    }

    int prepare(WaveHeader&) override { return 0; }
    int unprepare(WaveHeader&) override { return 0; }

    int write(WaveHeader& header) override {
        std::lock_guard lock(queueMutex);
        queue.push(header);
        if (current) current->written = true;
        changed.notify_all();
        return 0;
    }

    int pause() override {
        std::lock_guard lock(queueMutex);
        queue.fadeOut();
        return 0;
    }

    int restart() override {
        std::lock_guard lock(queueMutex);
        queue.fadeIn();
        return 0;
    }

    // The fade is taken out of the queued buffers at once into the stream's tail, so that the
    // buffers go back to their owner now and the stream plays the fade on its own.
    int reset() override {
        std::lock_guard lock(queueMutex);
        std::vector<std::int16_t> tail = queue.reset();
        if (current) {
            current->tail = std::move(tail);
            current->tailPlayed = 0;
        }
        return 0;
    }

    // SDL lets a device go only after a wait of two periods; that wait runs on a thread of its
    // own, after the stream has played its fade, so that the next track need not wait for it.
    int close() override {
        std::unique_ptr<Stream> leaving;
        {
            std::lock_guard lock(queueMutex);
            if (!queue.empty()) return errorStillPlaying;
            current = nullptr;
            leaving = std::move(open_);
        }
        if (!leaving) return 0;
        finishClosing();
        {
            std::lock_guard lock(queueMutex);
            closing = leaving.get();
        }
        {
            std::lock_guard lock(queueMutex);
            closerRunning = true;
        }
        // Detached: the device lives as long as the process, and a closer still waiting when the
        // process ends must not hold it up. finishClosing waits for it instead of joining.
        std::thread([this, stream = std::move(leaving)] {
            {
                std::unique_lock lock(queueMutex);
                changed.wait_for(lock, sdlOutput.drainWait,
                                 [&] { return stream->quietPeriods >= sdlOutput.drainPeriods; });
                closing = nullptr;
                changed.notify_all();
            }
            SDL_CloseAudioDevice(stream->id);
            std::lock_guard lock(queueMutex);
            closerRunning = false;
            changed.notify_all();
        }).detach();
        return 0;
    }

    int position(WaveTime& time) override {
        time.inSamples = true;
        time.samples = queue.played();
        return 0;
    }

    void finishClosing() {
        std::unique_lock lock(queueMutex);
        changed.wait(lock, [&] { return !closerRunning; });
    }

  private:
    static void pull(void* stream, Uint8* bytes, int length) {
        Stream* s = static_cast<Stream*>(stream);
        s->owner->copy(*s, bytes, length);
    }

    // SDL asks for one period of `stream`. A stream that is open waits briefly for its first
    // buffer, so that a track starts with its own first sample rather than a period of silence.
    void copy(Stream& stream, Uint8* bytes, int length) {
        if (!stream.raised) raiseAudioThread();
        stream.raised = true;
        std::unique_lock lock(queueMutex);
        if (&stream == current && !stream.written)
            changed.wait_for(lock, sdlOutput.firstBufferWait,
                             [&] { return stream.written || &stream != current; });
        int copied = 0;
        if (&stream == current) {
            copied = queue.take(bytes, length);
        } else {
            std::size_t samples =
                std::min(stream.tail.size() - stream.tailPlayed, static_cast<std::size_t>(length / 2));
            std::memcpy(bytes, stream.tail.data() + stream.tailPlayed, samples * 2);
            stream.tailPlayed += samples;
            copied = static_cast<int>(samples * 2);
        }
        std::memset(bytes + copied, 0, static_cast<size_t>(length - copied));
        const bool quiet = std::all_of(bytes, bytes + copied, [](Uint8 b) { return b == 0; });
        stream.quietPeriods = quiet ? stream.quietPeriods + 1 : 0;
        changed.notify_all();
    }

    std::mutex queueMutex;
    std::condition_variable changed; // a write, a period played
    PcmQueue queue;
    Stream* current = nullptr;     // the open stream, under the mutex
    std::unique_ptr<Stream> open_; // owns it while open
    Stream* closing = nullptr;     // the previous stream until its sound has played out
    bool closerRunning = false;    // a thread is letting the previous stream go; under queueMutex
};

// Never destroyed: the track player, a global of its own, may still close it at exit.
SdlWaveDevice& theSdlDevice() {
    static SdlWaveDevice* device = new SdlWaveDevice;
    return *device;
}

} // namespace

void prepareSystemAudio() {
    nameSdlOutput();
}

WaveDevice& sdlWaveDevice() {
    return theSdlDevice();
}

void finishSdlWaveDevice() {
    theSdlDevice().finishClosing();
}

} // namespace platform
