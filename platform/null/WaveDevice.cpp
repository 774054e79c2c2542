// The system wave device of the null back end: silent, but it takes the samples at the rate they
// would play. A thread of its own marks each buffer done once its frames' time has passed,
// counted from the first buffer without drift; a pause holds that time, a reset drops what is
// queued. The stream's name and volume are kept and told, and go nowhere.
// Thread rule: as WaveDevice.h; the device's thread touches the queue under its mutex and the
// buffers' flags. Limits: one device a process, as the system has one output.
#include "platform/WaveDevice.h"

#include <chrono>
#include <deque>
#include <string>
#include <thread>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

class NullWaveDevice final : public WaveDevice {
  public:
    ~NullWaveDevice() override { stopThread(); }

    bool open(const WaveFormat& format) override {
        std::unique_lock lock(mutex);
        if (isOpen || format.samplesPerSec == 0 || format.blockAlign == 0) return false;
        rate = format.samplesPerSec, frameBytes = format.blockAlign;
        isOpen = true, paused = false, played = 0;
        if (!consumer.joinable()) consumer = std::thread([this] { consume(); });
        return true;
    }
    bool write(WaveHeader& header) override {
        {
            const std::lock_guard lock(mutex);
            if (!isOpen) return false;
            header.flags.fetch_and(~waveHeaderDone);
            if (queue.empty()) due = Clock::now();
            queue.push_back(&header);
        }
        changed.notify_all();
        return true;
    }
    bool reset() override {
        std::deque<WaveHeader*> dropped;
        {
            const std::lock_guard lock(mutex);
            dropped.swap(queue);
        }
        for (WaveHeader* header : dropped) markDone(*header);
        changed.notify_all();
        return true;
    }
    bool pause() override {
        const std::lock_guard lock(mutex);
        paused = true;
        return true;
    }
    bool restart() override {
        {
            const std::lock_guard lock(mutex);
            paused = false;
            due = Clock::now();
        }
        changed.notify_all();
        return true;
    }
    bool close() override {
        const std::lock_guard lock(mutex);
        if (!queue.empty()) return false;
        isOpen = false;
        return true;
    }
    std::uint32_t framesPlayed() override {
        const std::lock_guard lock(mutex);
        return played;
    }

    std::mutex nameMutex;
    std::string streamName; // under nameMutex
    std::atomic<double> volume{1};
    std::mutex watcherMutex;
    std::function<void(double)> volumeWatcher; // under watcherMutex

    void stopThread() {
        {
            const std::lock_guard lock(mutex);
            finishing = true;
        }
        changed.notify_all();
        if (consumer.joinable()) consumer.join();
    }

  private:
    // The front buffer is played once its frames' time from `due` has passed.
    void consume() {
        std::unique_lock lock(mutex);
        while (!finishing) {
            if (queue.empty() || paused) {
                changed.wait(lock);
                continue;
            }
            WaveHeader* front = queue.front();
            const std::uint32_t frames = front->bufferLength / frameBytes;
            const Clock::time_point end = due + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(double(frames) / rate));
            if (changed.wait_until(lock, end, [&] {
                    return finishing || paused || queue.empty() || queue.front() != front;
                }))
                continue;
            queue.pop_front();
            due = end;
            played += frames;
            lock.unlock();
            markDone(*front);
            lock.lock();
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<WaveHeader*> queue; // the buffers written and not yet played, under the mutex
    std::thread consumer;
    Clock::time_point due;
    std::uint32_t rate = 0, frameBytes = 0, played = 0;
    bool isOpen = false, paused = false, finishing = false;
};

// The system has one output; never destroyed: the track player may still close it at exit.
NullWaveDevice& theNullDevice() {
    static NullWaveDevice* device = new NullWaveDevice;
    return *device;
}

} // namespace

void prepareSystemAudio() {}

WaveDevice& systemWaveDevice() {
    return theNullDevice();
}

void finishSystemWaveDevice() {
    theNullDevice().stopThread();
}

void nameAudioStream(const char* name) {
    NullWaveDevice& device = theNullDevice();
    const std::lock_guard lock(device.nameMutex);
    device.streamName = name;
}

double streamVolume() {
    return theNullDevice().volume;
}

void setStreamVolume(double newVolume) {
    newVolume = newVolume < 0 ? 0 : newVolume > 1 ? 1 : newVolume;
    NullWaveDevice& device = theNullDevice();
    if (device.volume.exchange(newVolume) == newVolume) return;
    const std::lock_guard lock(device.watcherMutex);
    if (device.volumeWatcher) device.volumeWatcher(newVolume);
}

void watchStreamVolume(std::function<void(double)> changed) {
    NullWaveDevice& device = theNullDevice();
    const std::lock_guard lock(device.watcherMutex);
    device.volumeWatcher = std::move(changed);
}

} // namespace platform
