// The system wave device over SDL audio.
//
// SDL pulls sound from its own thread through a callback; the callback copies from the queue of
// written buffers and marks each one done when it has copied its last byte. The queue is the one
// piece shared with the writer, so it sits behind a mutex; the callback holds it only while
// copying one period (1024 frames, about 23 ms at 44.1 kHz: small enough that a buffer comes back
// soon after it has played, large enough to keep wake-ups rare). When the queue runs dry SDL gets
// silence. SDL converts nothing: the device opens at the buffers' own rate and channel count, so
// SDL's disk writer records exactly what was written.
#include "platform/WaveDevice.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

namespace platform {
namespace {

constexpr int errorNoDevice = 2;      // no sound device could be opened with the format
constexpr int errorStillPlaying = 33; // close with buffers still queued
constexpr Uint16 periodFrames = 1024;

class SdlWaveDevice final : public WaveDevice {
  public:
    int open(unsigned, const WaveFormat& format) override {
        if (device != 0) return errorNoDevice;
        if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return errorNoDevice;
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(format.samplesPerSec);
        want.format = AUDIO_S16LSB;
        want.channels = static_cast<Uint8>(format.channels);
        want.samples = periodFrames;
        want.callback = pull;
        want.userdata = this;
        SDL_AudioSpec have{};
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) return errorNoDevice;
        frameBytes = format.blockAlign == 0 ? 1 : format.blockAlign;
        framesPlayed = 0;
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

    int reset() override {
        std::lock_guard lock(queueMutex);
        for (WaveHeader* header : queue) header->flags.fetch_or(waveHeaderDone);
        queue.clear();
        offset = 0;
        framesPlayed = 0;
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

    void copy(Uint8* stream, int length) {
        std::lock_guard lock(queueMutex);
        int copied = 0;
        while (copied < length && !queue.empty()) {
            WaveHeader* header = queue.front();
            int n = std::min<int>(length - copied, static_cast<int>(header->bufferLength - offset));
            std::memcpy(stream + copied, header->data + offset, static_cast<size_t>(n));
            copied += n;
            offset += static_cast<std::uint32_t>(n);
            if (offset >= header->bufferLength) {
                queue.pop_front();
                offset = 0;
                header->flags.fetch_or(waveHeaderDone);
            }
        }
        std::memset(stream + copied, 0, static_cast<size_t>(length - copied));
        framesPlayed += static_cast<std::uint32_t>(copied / frameBytes);
    }

    SDL_AudioDeviceID device = 0;
    int frameBytes = 4;
    std::mutex queueMutex;
    std::deque<WaveHeader*> queue;
    std::uint32_t offset = 0;
    std::atomic<std::uint32_t> framesPlayed{0};
};

} // namespace

WaveDevice& systemWaveDevice() {
    static SdlWaveDevice device;
    return device;
}

} // namespace platform
