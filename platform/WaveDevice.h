// The wave-out device: where 16-bit PCM buffers go to be played.
//
// Buffers written in order play in order; when the device has played a buffer it marks it done
// with `markDone` (from its own thread, hence the atomics): that sets `waveHeaderDone` in the
// buffer's flags and wakes whoever waits on the buffer's `doneSignal`, so that a refill follows
// the device rather than a clock. `reset` fades
// the sound out, drops what is queued and marks every queued buffer done. `pause` fades out and
// holds the queue where it is; `restart` fades back in and goes on at the very next sample. Calls
// return true on success; `close` fails while buffers are still queued.
// The system device (SystemWaveDevice.cpp) plays straight through PulseAudio where a server
// answers and through SDL audio on the default output otherwise (ALSA, SDL's disk writer,
// Windows); in the browser through Web Audio (web/WebWaveDevice.cpp). Tests use a fake that lets
// them decide when buffers are played and make any call fail.
// Thread rule: one owner thread makes the calls (the audio driver's start, refill and stop are
// kept apart by their handshake); the device's own thread touches only the flags.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace platform {

inline constexpr std::uint32_t waveHeaderDone = 1;

struct WaveFormat {
    std::uint16_t formatTag = 0; // 1: PCM
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};

// What a buffer's owner waits on for buffers to come back; devices only ever signal it.
struct DoneSignal {
    std::mutex mutex;
    std::condition_variable signal;
};

struct WaveHeader {
    char* data = nullptr;
    std::uint32_t bufferLength = 0;
    std::atomic<std::uint32_t> flags{0};
    std::atomic<DoneSignal*> doneSignal{nullptr}; // none: the owner polls the flags
};

// Marks the buffer done and wakes its owner. The signal's mutex is taken so that an owner about
// to wait cannot miss the wake-up; it is held for no more than the notification.
inline void markDone(WaveHeader& header) {
    header.flags.fetch_or(waveHeaderDone);
    if (DoneSignal* done = header.doneSignal.load()) {
        std::lock_guard lock(done->mutex);
        done->signal.notify_all();
    }
}

class WaveDevice {
  public:
    virtual ~WaveDevice() = default;
    virtual bool open(const WaveFormat& format) = 0;
    virtual bool write(WaveHeader& header) = 0;
    virtual bool reset() = 0;
    virtual bool pause() = 0;
    virtual bool restart() = 0;
    virtual bool close() = 0;
    // The sample frames played since the last open (what the device tests follow).
    virtual std::uint32_t framesPlayed() = 0;
};

// Before any other thread starts: sets what the sound outputs read from the process environment
// and SDL's hints, so that a device opened on another thread while the window is still being
// made changes neither.
void prepareSystemAudio();
// The default sound output through SDL audio.
WaveDevice& systemWaveDevice();
// Waits until the system device has let its last stream go (SDL closes a device on a thread of
// the device's own); call it before the audio system itself is shut down.
void finishSystemWaveDevice();

// What desktop mixers call the stream of the next device that opens (the track's title).
void nameAudioStream(const char* name);

// The volume of the musicdisk's own sound, from 0 (silent) to 1 (full), as the desktop's mixer
// shows it for the stream; it holds across tracks. Any thread may call these.
double streamVolume();
void setStreamVolume(double volume);
// `changed` hears of every new volume, set here or in the mixer, on a sound thread; it must not
// block. One watcher; an empty function stops watching.
void watchStreamVolume(std::function<void(double)> changed);

} // namespace platform
