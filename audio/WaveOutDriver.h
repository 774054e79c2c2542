// The wave-out driver: streams PCM to the sound device through a ring of buffers.
//
// A refill thread of its own wakes when the device marks the next buffer of the ring done (or
// after `pollInterval` ms at the latest), asks the fill function for fresh samples for every
// buffer the device has finished with, in ring order, and queues those buffers again. With the
// defaults the ring holds 4 buffers of 8192 bytes, 2048 stereo frames each: about 46 ms a buffer
// and 186 ms in all at 44.1 kHz, so about 21 buffers a second are done; with the 20 ms bound,
// which refills a played buffer long before the ring runs out, the thread wakes about 65 times
// a second (twice on the bound, once for the buffer). Nothing is allocated while running.
// A track switch halts the driver (`halt`): the refill thread ends and the device drops what is
// queued with its fade-out, but stays open, so that the next `open` goes on in the same stream;
// only `close` lets the device go. Pausing acts at the device: the device fades out and holds what is queued,
// and no buffer is refilled until resume, so playing goes on at the exact sample where it stopped. Thread
// rule: the owner's thread calls setDefaults, open and close (with them start and stop); between start and
// stop the refill thread alone touches the slots and `nextBuffer`. The two meet only through the stop
// handshake on `stopRequested`: the stopper sets it and wakes the thread from its wait, the refill thread
// clears it as its last act, and only then does the stopper reset the device and free the buffers. `pause`
// waits for a buffer that is being filled, so no buffer is filled after a pause has begun. Errors are shown
// in message boxes titled "WaveOut driver" on the thread that meets them; a device that cannot be opened is
// shown once, and later on stderr only. Limits: a buffer the device never hands back (its write failed) is
// taken as done, so the ring goes on past it and `stop` always ends; stop waits at most about 2 s for the
// device's reset.
#pragma once

#include "audio/AudioDriver.h"
#include "platform/WaveDevice.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace audio {

struct BufferSlot {
    std::vector<char> dataMemory;
    char* data = nullptr;
    std::unique_ptr<platform::WaveHeader> header;
};

class WaveOutDriver : public AudioDriver {
  public:
    static constexpr int maxBuffers = 8;

    ~WaveOutDriver() override;

    void setDefaults();
    // Starts refilling from `fill`, called with `context`; on a halted driver the device that is
    // open already goes on (resumed if it was paused), else it is opened afresh.
    void open(FillFunction fill, void* context) override;
    void close() override;
    // Ends refilling and drops what the device has queued, keeping the device open; true on
    // success (a device that cannot be reset is then closed by the next open or close).
    bool halt();
    // Where the system has no threads (platform/MainLoop.h), one refill pass from the owner's loop.
    void idle() override;
    // Device-side pause and resume (waveOutPause, waveOutRestart); true on success.
    bool pause();
    bool resume();

    bool start();
    bool stop();
    void refill();

    int sampleRate = 0;
    int formatFlags = 0; // bit 0: two channels
    platform::WaveDevice* device = nullptr;
    int bufferCount = 0;
    int bufferSize = 0;
    int nextBuffer = 0;
    int pollInterval = 0;
    BufferSlot slots[maxBuffers];
    FillFunction fill = nullptr;
    void* fillContext = nullptr;
    bool started = false;
    bool halted = false; // started, but not refilling: halt has dropped the queue
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> outputPaused{false}; // set by pause, cleared by resume and start

    // The device that `start` opens: the system's sound output unless a test puts in its own.
    platform::WaveDevice* output = &platform::systemWaveDevice();

  private:
    static void refillThread(WaveOutDriver* driver);
    static void reportError(const char* text);
    void releaseBuffers();
    void abandonBuffers();
    void waitForDevice();
    void endRefillThread();
    void waitForBuffers();
    bool carryOn();
    bool nextBufferDone() const;

    std::thread thread;
    // Ends the refill thread's wait: the device signals a buffer done, the stopper a stop request.
    platform::DoneSignal wake;
    std::atomic<bool> filling{false}; // the refill thread is filling a buffer
    bool writeRefused = false;        // the last refill pass had a write fail; refill thread only
    bool openFailureShown = false;
};

} // namespace audio
