// The sound output's fixed numbers: the format and the ring the wave-out driver opens with (once a
// session, whatever the tracks' rates), how long its refill thread waits at the most, and how the
// player brings every track to that format and keeps its samples from clipping.
//
// One source for the driver, the player, the disk check and the tests. Header only, no
// dependencies.
#pragma once

namespace tables {

struct WaveOutDefaults {
    // CD rate, stereo: the session's one output, what the built-in tracks are. Tracker modules
    // are rendered at this rate (they have none of their own); tracks at other rates are
    // resampled to it and mono tracks play on both channels.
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

struct PlayerOutput {
    // The safety limiter's return to full gain after a sample that would have clipped: the
    // reduction it needed falls back by this factor of its depth every millisecond.
    double limiterReleasePerMs;
    // Where the limiter puts a sample that would have gone past full scale, in 16-bit steps below
    // it: a limited peak is never mistaken for a clipped one.
    int limiterHeadroomSteps;
    // Frames of the next track decoded while it is opened ahead, so the join never waits for the
    // decoder's first read.
    int framesDecodedAhead;
};
inline constexpr PlayerOutput playerOutput{0.9, 1, 4096};

} // namespace tables
