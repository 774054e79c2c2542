/*
 * Takes the mutex in each device call, then asks record to log the call and decide whether it
 * fails; a failing call changes nothing but the log and the failure counts. An accepted write
 * either is marked done at once or waits in the queue for the test to play it or for a later
 * device call to release it. One thread can therefore drive the device while another inspects it.
 */
#include "tests/support/FakeWaveDevice.h"

namespace testsupport {

// The caller must hold the mutex, as nothing is locked here. A call is logged even when it is then
// made to fail. After failCall(Call::Write, 2) the first write lowers the count to 1 and passes,
// the second lowers it to 0, fails and erases the entry, and the third passes again.
bool FakeWaveDevice::record(Call call) {
    log.push_back(call);
    auto it = failAfter.find(call);
    if (it != failAfter.end() && --it->second == 0) {
        failAfter.erase(it);
        return false;
    }
    return true;
}

bool FakeWaveDevice::open(const platform::WaveFormat& f) {
    std::lock_guard lock(mutex);
    if (!record(Call::Open)) return false;
    format = f;
    opened = true;
    held = false;
    return true;
}

bool FakeWaveDevice::write(platform::WaveHeader& header) {
    std::lock_guard lock(mutex);
    if (!record(Call::Write)) return false;
    // The bytes are copied, so the caller may refill its buffer later; the queue holds just the
    // header's address, so the header must outlive its stay there.
    data.emplace_back(header.data, header.bufferLength);
    headers.push_back(&header);
    if (autoPlay && !held)
        platform::markDone(header);
    else
        queue.push_back(&header);
    written.notify_all();
    return true;
}

bool FakeWaveDevice::reset() {
    std::lock_guard lock(mutex);
    if (!record(Call::Reset)) return false;
    if (resetKeeps) return true;
    for (auto* header : queue) platform::markDone(*header);
    queue.clear();
    return true;
}

bool FakeWaveDevice::pause() {
    std::lock_guard lock(mutex);
    if (!record(Call::Pause)) return false;
    held = true;
    return true;
}

bool FakeWaveDevice::restart() {
    std::lock_guard lock(mutex);
    if (!record(Call::Restart)) return false;
    held = false;
    if (autoPlay) {
        for (auto* header : queue) platform::markDone(*header);
        queue.clear();
    }
    return true;
}

bool FakeWaveDevice::close() {
    std::lock_guard lock(mutex);
    if (!record(Call::Close)) return false;
    opened = false;
    queue.clear();
    return true;
}

void FakeWaveDevice::failCall(Call call, int nth) {
    std::lock_guard lock(mutex);
    failAfter[call] = nth;
}

void FakeWaveDevice::setAutoPlay(bool on) {
    std::lock_guard lock(mutex);
    autoPlay = on;
    for (auto* header : queue) platform::markDone(*header);
    if (on) queue.clear();
}

bool FakeWaveDevice::play(int count) {
    std::lock_guard lock(mutex);
    if (held) return false;
    for (int i = 0; i < count; ++i) {
        // With two buffers queued, play(3) marks both done and then returns false.
        if (queue.empty()) return false;
        platform::markDone(*queue.front());
        queue.pop_front();
    }
    return true;
}

bool FakeWaveDevice::waitForWrites(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    // No call empties `data`, so the count runs over the object's whole life, across resets and
    // reopenings.
    return written.wait_for(lock, timeout, [&] { return data.size() >= count; });
}

void FakeWaveDevice::setResetKeepsBuffers(bool on) {
    std::lock_guard lock(mutex);
    resetKeeps = on;
}

std::vector<FakeWaveDevice::Call> FakeWaveDevice::calls() {
    std::lock_guard lock(mutex);
    return log;
}

std::vector<std::string> FakeWaveDevice::writtenData() {
    std::lock_guard lock(mutex);
    return data;
}

std::vector<const platform::WaveHeader*> FakeWaveDevice::writtenHeaders() {
    std::lock_guard lock(mutex);
    return headers;
}

platform::WaveFormat FakeWaveDevice::lastFormat() {
    std::lock_guard lock(mutex);
    return format;
}

bool FakeWaveDevice::isOpen() {
    std::lock_guard lock(mutex);
    return opened;
}

bool FakeWaveDevice::isPaused() {
    std::lock_guard lock(mutex);
    return held;
}

} // namespace testsupport
