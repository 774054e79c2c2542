// The wave-out device: where 16-bit PCM buffers go to be played.
//
// Buffers written in order play in order; when the device has played a buffer it sets
// `waveHeaderDone` in the buffer's flags (from its own thread, hence the atomic). `reset` fades
// the sound out, drops what is queued and marks every queued buffer done. `pause` fades out and
// holds the queue where it is; `restart` fades back in and goes on at the very next sample. Calls
// return 0 on success and a non-zero code on failure, as the old waveOut calls did.
// The system device plays through SDL audio on the default output; tests use a fake that lets
// them decide when buffers are played and make any call fail.
// Thread rule: one owner thread makes the calls (the audio driver's start, refill and stop are
// kept apart by their handshake); the device's own thread touches only the flags.
#pragma once

#include <atomic>
#include <cstdint>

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

struct WaveHeader {
    char* data = nullptr;
    std::uint32_t bufferLength = 0;
    std::atomic<std::uint32_t> flags{0};
    std::uint32_t loops = 0;
};

// A device position; `inSamples` false means the device could not count in sample frames.
struct WaveTime {
    bool inSamples = true;
    std::uint32_t samples = 0;
};

class WaveDevice {
  public:
    virtual ~WaveDevice() = default;
    virtual int open(unsigned deviceId, const WaveFormat& format) = 0;
    virtual int prepare(WaveHeader& header) = 0;
    virtual int write(WaveHeader& header) = 0;
    virtual int unprepare(WaveHeader& header) = 0;
    virtual int reset() = 0;
    virtual int pause() = 0;
    virtual int restart() = 0;
    virtual int close() = 0;
    virtual int position(WaveTime& time) = 0;
};

// The default sound output through SDL audio.
WaveDevice& systemWaveDevice();
// Waits until the system device has let its last stream go (SDL closes a device on a thread of
// the device's own); call it before the audio system itself is shut down.
void finishSystemWaveDevice();

// What desktop mixers call the stream of the next device that opens (the track's title).
void nameAudioStream(const char* name);

} // namespace platform
