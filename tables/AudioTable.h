// The sound output's fixed numbers: the format and the ring the wave-out driver opens with until
// a track names its own rate and channels, and how long its refill thread waits at the most.
//
// One source for the driver, the player, the disk check and the tests. Header only, no
// dependencies.
#pragma once

namespace tables {

struct WaveOutDefaults {
    // CD rate, stereo: what the built-in tracks are, so the one stream of a session is never
    // reopened for them. Tracker modules are rendered at this rate too (they have none of their
    // own), so a module follows an Ogg track without a reopen.
    int sampleRate;
    int formatFlags; // bit 0: two channels
    // The ring: 4 buffers of 8192 bytes, 2048 stereo frames each (about 46 ms a buffer, 186 ms
    // in all at 44.1 kHz). Without threads the refill follows the page's frames, which the
    // browser may hold up for a frame or two: a ring twice as long.
    int bufferCount;
    int bufferCountWithoutThreads;
    int bufferSize;
    // The refill thread's longest wait for a done buffer, in ms.
    int pollIntervalMs;
};
inline constexpr WaveOutDefaults waveOutDefaults{44100, 1, 4, 8, 8192, 20};

} // namespace tables
