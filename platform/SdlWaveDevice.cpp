// The system wave device over SDL audio.
//
// SDL pulls sound from its own thread through a callback; the callback copies from the queue of
// written buffers and marks each one done when it has copied its last byte. The queue and the
// fade state are what the callback shares with the writer, so they sit behind a mutex; the
// callback holds it only while copying one period. When the queue runs dry SDL gets silence.
// SDL converts nothing: the device opens at the buffers' own rate and channel count, so what SDL
// hands on is exactly what was written, apart from the ramps of the fades.
// Pause, restart and reset act here, at the device side: a pause ramps the next few milliseconds
// down and then holds the queue where it is (SDL plays silence), a restart ramps up from the very
// next queued sample, and a reset ramps down before it drops the queue. Each ramp begins at the
// next period SDL asks for, so a pause is heard within about one period plus the sound server's
// own buffer.
// Desktop mixers see the application "Glasswing", the stream named after the track, role "music".
#include "platform/PcmFade.h"
#include "platform/WaveDevice.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

namespace platform {
namespace {

constexpr int errorNoDevice = 2;      // no sound device could be opened with the format
constexpr int errorStillPlaying = 33; // close with buffers still queued

struct SdlOutputSettings {
    // 512 frames, about 11.6 ms at 44.1 kHz: a pause or a switch starts its fade within one
    // period, and 86 wake-ups a second cost nothing measurable.
    Uint16 periodFrames;
    // A reset waits for its fade (at most two periods) no longer than this: a device whose thread
    // has stalled must not hold the program.
    std::chrono::milliseconds resetWait;
    const char* applicationName;
    const char* streamRole;
};
constexpr SdlOutputSettings sdlOutput{512, std::chrono::milliseconds(200), "Glasswing", "music"};

bool startAudio() {
    if (SDL_WasInit(SDL_INIT_AUDIO)) return true;
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, sdlOutput.applicationName);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, sdlOutput.streamRole);
    // SDL's PulseAudio back end passes the role hint on only for PipeWire; libpulse itself adds
    // the properties named in PULSE_PROP_* to every stream of the process. An explicit setting
    // by the user wins.
    SDL_setenv("PULSE_PROP_media.role", sdlOutput.streamRole, 0);
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

enum class Gain { Full, FadingOut, Silent, FadingIn };

class SdlWaveDevice final : public WaveDevice {
  public:
    int open(unsigned, const WaveFormat& format) override {
        if (device != 0) return errorNoDevice;
        if (!startAudio()) return errorNoDevice;
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(format.samplesPerSec);
        want.format = AUDIO_S16LSB;
        want.channels = static_cast<Uint8>(format.channels);
        want.samples = sdlOutput.periodFrames;
        want.callback = pull;
        want.userdata = this;
        SDL_AudioSpec have{};
        {
            std::lock_guard lock(queueMutex);
            frameBytes = format.blockAlign == 0 ? 2 : format.blockAlign;
            rampFrames = fadeFrames(format.samplesPerSec);
            gain = Gain::Full;
            framesPlayed = 0;
        }
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) return errorNoDevice;
        SDL_PauseAudioDevice(device, 0);
        return 0;
    }

    int prepare(WaveHeader&) override { return 0; }
    int unprepare(WaveHeader&) override { return 0; }

    int write(WaveHeader& header) override {
        std::lock_guard lock(queueMutex);
        header.flags.fetch_and(~waveHeaderDone);
        queue.push_back(&header);
        return 0;
    }

    int pause() override {
        std::lock_guard lock(queueMutex);
        fadeOut();
        return 0;
    }

    int restart() override {
        std::lock_guard lock(queueMutex);
        fadeIn();
        return 0;
    }

    int reset() override {
        std::unique_lock lock(queueMutex);
        fadeOut();
        if (device != 0) faded.wait_for(lock, sdlOutput.resetWait, [&] { return quiet(); });
        for (WaveHeader* header : queue) header->flags.fetch_or(waveHeaderDone);
        queue.clear();
        offset = 0;
        framesPlayed = 0;
        gain = Gain::Full;
        return 0;
    }

    int close() override {
        {
            std::lock_guard lock(queueMutex);
            if (!queue.empty()) return errorStillPlaying;
        }
        if (device != 0) SDL_CloseAudioDevice(device);
        device = 0;
        return 0;
    }

    int position(WaveTime& time) override {
        time.inSamples = true;
        time.samples = framesPlayed.load();
        return 0;
    }

  private:
    static void pull(void* self, Uint8* stream, int length) {
        static_cast<SdlWaveDevice*>(self)->copy(stream, length);
    }

    // Both ramps run over the same frames; turning midway starts the other one at the gain reached.
    void fadeOut() {
        if (gain == Gain::Full) ramp = 0;
        if (gain == Gain::FadingIn) ramp = rampFrames - ramp;
        if (gain == Gain::Full || gain == Gain::FadingIn) gain = Gain::FadingOut;
    }
    void fadeIn() {
        if (gain == Gain::Silent) ramp = 0;
        if (gain == Gain::FadingOut) ramp = rampFrames - ramp;
        if (gain == Gain::Silent || gain == Gain::FadingOut) gain = Gain::FadingIn;
    }
    bool quiet() const { return gain == Gain::Silent || queue.empty(); }

    // Copies what the queue holds into one period, ramping where a fade runs.
    void copy(Uint8* stream, int length) {
        std::lock_guard lock(queueMutex);
        const int channels = frameBytes / 2;
        int copied = 0; // bytes
        while (copied + frameBytes <= length && gain != Gain::Silent && !queue.empty()) {
            WaveHeader* header = queue.front();
            int frames =
                std::min(length - copied, static_cast<int>(header->bufferLength - offset)) / frameBytes;
            const bool fading = gain == Gain::FadingOut || gain == Gain::FadingIn;
            if (fading) frames = std::min(frames, rampFrames - ramp);
            const int bytes = frames * frameBytes;
            std::memcpy(stream + copied, header->data + offset, static_cast<size_t>(bytes));
            if (fading) {
                applyFade(reinterpret_cast<std::int16_t*>(stream + copied), frames, channels, ramp,
                          rampFrames, gain == Gain::FadingOut ? FadeDirection::Out : FadeDirection::In);
                ramp += frames;
                if (ramp >= rampFrames) gain = gain == Gain::FadingOut ? Gain::Silent : Gain::Full;
            }
            copied += bytes;
            offset += static_cast<std::uint32_t>(bytes);
            if (header->bufferLength - offset < static_cast<std::uint32_t>(frameBytes)) {
                queue.pop_front();
                offset = 0;
                header->flags.fetch_or(waveHeaderDone);
            }
        }
        if (gain == Gain::FadingOut && queue.empty()) gain = Gain::Silent; // nothing left to ramp
        std::memset(stream + copied, 0, static_cast<size_t>(length - copied));
        framesPlayed += static_cast<std::uint32_t>(copied / frameBytes);
        if (quiet()) faded.notify_all();
    }

    SDL_AudioDeviceID device = 0;
    std::mutex queueMutex;
    std::condition_variable faded;
    std::deque<WaveHeader*> queue;
    std::uint32_t offset = 0;
    int frameBytes = 4;
    int rampFrames = 1;
    int ramp = 0;
    Gain gain = Gain::Full;
    std::atomic<std::uint32_t> framesPlayed{0};
};

} // namespace

WaveDevice& systemWaveDevice() {
    static SdlWaveDevice device;
    return device;
}

void nameAudioStream(const char* name) {
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, name);
}

} // namespace platform
