#include "audio/WaveOutDriver.h"

#include "platform/MainLoop.h"
#include "platform/Report.h"
#include "platform/ThreadPriority.h"
#include "tables/AudioTable.h"

#include <chrono>
#include <cstdio>
#include <system_error>

namespace audio {

namespace {

// stop looks for the buffers' return every 20 ms, for at most 100 looks (2 s): a device whose
// reset does not hand its buffers back must not hold the program.
constexpr auto returnPollPeriod = std::chrono::milliseconds(20);
constexpr int maxReturnPolls = 100;

} // namespace

WaveOutDriver::~WaveOutDriver() {
    close();
}

void WaveOutDriver::setDefaults() {
    const tables::WaveOutDefaults& defaults = tables::waveOutDefaults;
    sampleRate = defaults.sampleRate;
    formatFlags = defaults.formatFlags;
    bufferCount = platform::threadsAvailable() ? defaults.bufferCount : defaults.bufferCountWithoutThreads;
    bufferSize = defaults.bufferSize;
    pollInterval = defaults.pollIntervalMs;
}

void WaveOutDriver::open(FillFunction fillFunction, void* context) {
    fill = fillFunction;
    fillContext = context;
    if (started && halted) {
        carryOn();
        return;
    }
    started = false;
    start();
}

bool WaveOutDriver::halt() {
    if (!started || halted) return true;
    endRefillThread();
    if (!device->reset()) {
        reportError("waveOutReset() failed");
        return false;
    }
    waitForBuffers();
    halted = true;
    return true;
}

// After a halt: the ring starts again from its first buffer, every buffer free, in the stream the
// device has kept; a pause the halt cut into is lifted, as a new stream would start unpaused.
bool WaveOutDriver::carryOn() {
    halted = false;
    nextBuffer = 0;
    for (int i = 0; i < bufferCount; ++i) slots[i].header->flags = platform::waveHeaderDone;
    stopRequested = false;
    if (outputPaused) {
        outputPaused = false;
        if (!device->restart()) reportError("waveOutRestart() failed");
    }
    if (!platform::threadsAvailable()) return true;
    try {
        thread = std::thread(refillThread, this);
    } catch (const std::system_error&) {
        halted = true; // the device stays open, silent, for the next try
        return false;
    }
    return true;
}

void WaveOutDriver::close() {
    stop();
}

void WaveOutDriver::reportError(const char* text) {
    platform::reportInBox("WaveOut driver", "AUDIO", "%s", text);
}

bool WaveOutDriver::pause() {
    if (!started) return true;
    outputPaused = true;
    while (filling) std::this_thread::yield(); // a buffer half filled is finished and queued first
    if (!device->pause()) {
        reportError("waveOutPause() failed");
        return false;
    }
    return true;
}

bool WaveOutDriver::resume() {
    if (!started || !outputPaused) return true;
    outputPaused = false;
    if (!device->restart()) {
        reportError("waveOutRestart() failed");
        return false;
    }
    return true;
}

bool WaveOutDriver::start() {
    if (started) return true;
    if (thread.joinable()) thread.join(); // the thread of a stop that gave up has ended already
    if (device != nullptr) {
        // A stop that gave up left the device open with our buffers: hand them back if the device
        // now lets go of them, else leave them to it for good.
        if (device->reset() && device->close())
            releaseBuffers();
        else
            abandonBuffers();
        device = nullptr;
    }

    platform::WaveFormat format;
    format.formatTag = 1;
    format.channels = (formatFlags & 1) ? 2 : 1;
    format.samplesPerSec = static_cast<std::uint32_t>(sampleRate);
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<std::uint16_t>(format.channels * 16 / 8);
    format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;
    format.extraSize = 0;
    if (!output->open(format)) {
        // Once as a box: a missing sound device is not news at every track change.
        if (openFailureShown)
            platform::report("AUDIO", "waveOutOpen() failed");
        else
            reportError("waveOutOpen() failed");
        openFailureShown = true;
        return false;
    }
    device = output;
    nextBuffer = 0;
    for (int i = 0; i < bufferCount; ++i) {
        slots[i].dataMemory.assign(static_cast<size_t>(bufferSize), 0);
        slots[i].data = slots[i].dataMemory.data();
    }
    for (int i = 0; i < bufferCount; ++i) {
        slots[i].header = std::make_unique<platform::WaveHeader>();
        platform::WaveHeader& h = *slots[i].header;
        h.data = slots[i].data;
        h.bufferLength = static_cast<std::uint32_t>(bufferSize);
        h.flags = platform::waveHeaderDone; // every buffer starts free: the first pass fills them all
        h.doneSignal = &wake;
    }
    stopRequested = false;
    outputPaused = false;
    halted = false;
    if (!platform::threadsAvailable()) { // the owner's loop refills through idle()
        started = true;
        return true;
    }
    try {
        thread = std::thread(refillThread, this);
    } catch (const std::system_error&) {
        // No thread, no running driver: stop would wait for an acknowledgement that never comes.
        device->close();
        device = nullptr;
        releaseBuffers();
        return false;
    }
    started = true;
    return true;
}

void WaveOutDriver::idle() {
    // With threads the refill thread alone refills: the owner's loop must not touch the ring.
    if (!platform::threadsAvailable() && started && !halted) refill();
}

void WaveOutDriver::refillThread(WaveOutDriver* driver) {
    platform::raiseRefillThread();
    do {
        driver->refill();
        driver->waitForDevice();
    } while (!driver->stopRequested);
    std::lock_guard lock(driver->wake.mutex);
    driver->stopRequested = false;
    driver->wake.signal.notify_all();
}

// Until the buffer the ring goes on with is done, a stop is requested, or `pollInterval` has
// passed. A pause holds the buffers, and a device that refused a buffer hands it back at once,
// so both wait the whole interval: no busy loop.
void WaveOutDriver::waitForDevice() {
    std::unique_lock lock(wake.mutex);
    wake.signal.wait_for(lock, std::chrono::milliseconds(pollInterval), [&] {
        return stopRequested.load() || (!outputPaused && !writeRefused && nextBufferDone());
    });
}

bool WaveOutDriver::nextBufferDone() const {
    return (slots[nextBuffer].header->flags & platform::waveHeaderDone) != 0;
}

void WaveOutDriver::refill() {
    const int values = bufferSize / 2;
    int slot = nextBuffer;
    writeRefused = false;
    // At most one round of the ring per pass, so a device that keeps refusing buffers cannot
    // keep a pass going forever; buffers finished meanwhile wait for the next pass.
    for (int handled = 0; handled < bufferCount; ++handled) {
        BufferSlot& s = slots[slot];
        platform::WaveHeader& h = *s.header;
        if ((h.flags & platform::waveHeaderDone) == 0) break;
        filling = true;
        if (outputPaused) { // buffers that come back during a pause wait for the resume
            filling = false;
            break;
        }

        int remaining = values;
        char* position = s.data;
        while (remaining > 0) {
            int count = remaining;
            char* returned = fill(fillContext, &count, position);
            remaining -= count;
            position = returned + 2 * count;
        }
        filling = false;

        h.flags = 0;
        h.data = s.data;
        h.bufferLength = static_cast<std::uint32_t>(bufferSize);
        if (!device->write(h)) {
            reportError("waveOutWrite() failed");
            h.flags = platform::waveHeaderDone; // the device does not have it: it is free again
            writeRefused = true;
        }
        slot = slot + 1 < bufferCount ? slot + 1 : 0;
    }
    nextBuffer = slot;
}

void WaveOutDriver::endRefillThread() {
    if (!thread.joinable()) return;
    std::unique_lock lock(wake.mutex);
    stopRequested = true;
    wake.signal.notify_all();
    wake.signal.wait(lock, [&] { return !stopRequested; });
    lock.unlock();
    thread.join();
}

// Until every buffer is back from the device after its reset, or the bound of polls has passed.
void WaveOutDriver::waitForBuffers() {
    for (int polls = 0; polls < maxReturnPolls; ++polls) {
        bool allDone = true;
        for (int i = 0; i < bufferCount; ++i)
            if ((slots[i].header->flags & platform::waveHeaderDone) == 0) allDone = false;
        if (allDone) return;
        std::this_thread::sleep_for(returnPollPeriod);
    }
}

bool WaveOutDriver::stop() {
    if (!started) return true;
    endRefillThread();
    if (!device->reset()) {
        reportError("waveOutReset() failed");
        return false;
    }
    waitForBuffers();
    if (!device->close()) {
        reportError("waveOutClose() failed");
        return false;
    }
    device = nullptr;
    releaseBuffers();
    started = false;
    halted = false;
    return true;
}

void WaveOutDriver::abandonBuffers() {
    static std::vector<BufferSlot> abandoned; // lives as long as the device that may still read them
    for (BufferSlot& s : slots) {
        if (s.header) s.header->doneSignal = nullptr; // this driver no longer waits for them
        abandoned.push_back(std::move(s));
    }
    releaseBuffers();
}

void WaveOutDriver::releaseBuffers() {
    for (BufferSlot& s : slots) {
        s.dataMemory = {};
        s.data = nullptr;
        s.header.reset();
    }
}

} // namespace audio
