/*
 * Simulates a sound device whose calls are logged, can be made to fail on demand, and whose
 * buffers finish when the test says so. Each public method takes the one mutex, so a player thread
 * and the test thread can use the object together. A written header is either marked done at once
 * or held in a queue until play, restart or reset marks it. Failures are set beforehand and
 * counted down as the calls arrive.
 */
#include "tests/support/FakeWaveDevice.h"

namespace testsupport {

// The caller must hold the mutex. The call is logged before its outcome is decided, so failed
// calls appear in the log too. With a count of 2 for Write, the first write lowers it to 1 and
// succeeds, the second reaches 0 and fails, and erasing the entry lets the third succeed.
int FakeWaveDevice::record(Call call) {
    log.push_back(call);
    auto it = failAfter.find(call);
    if (it != failAfter.end() && --it->second == 0) {
        failAfter.erase(it);
        return 1;
    }
    return 0;
}

int FakeWaveDevice::open(unsigned, const platform::WaveFormat& f) {
    std::lock_guard lock(mutex);
    // A refused open leaves the format and the open state of the previous one as they were.
    if (record(Call::Open) != 0) return 2;
    format = f;
    opened = true;
    held = false;
    return 0;
}

int FakeWaveDevice::prepare(platform::WaveHeader&) {
    std::lock_guard lock(mutex);
    return record(Call::Prepare);
}

int FakeWaveDevice::write(platform::WaveHeader& header) {
    std::lock_guard lock(mutex);
    if (record(Call::Write) != 0) return 1;
    // The bytes are copied now, so the test still sees what was handed over after the caller
    // refills the buffer; the header itself is kept only as a pointer.
    data.emplace_back(header.data, header.bufferLength);
    headers.push_back(&header);
    if (autoPlay && !held)
        platform::markDone(header);
    else
        queue.push_back(&header);
    written.notify_all();
    return 0;
}

int FakeWaveDevice::unprepare(platform::WaveHeader&) {
    std::lock_guard lock(mutex);
    return record(Call::Unprepare);
}

int FakeWaveDevice::reset() {
    std::lock_guard lock(mutex);
    if (record(Call::Reset) != 0) return 1;
    // The reset is still logged and reported as a success, but no buffer comes back.
    if (resetKeeps) return 0;
    for (auto* header : queue) platform::markDone(*header);
    queue.clear();
    return 0;
}

int FakeWaveDevice::pause() {
    std::lock_guard lock(mutex);
    if (record(Call::Pause) != 0) return 1;
    held = true;
    return 0;
}

int FakeWaveDevice::restart() {
    std::lock_guard lock(mutex);
    if (record(Call::Restart) != 0) return 1;
    held = false;
    if (autoPlay) {
        for (auto* header : queue) platform::markDone(*header);
        queue.clear();
    }
    return 0;
}

int FakeWaveDevice::close() {
    std::lock_guard lock(mutex);
    if (record(Call::Close) != 0) return 1;
    opened = false;
    // The queued headers are dropped without being marked done, so a later play cannot touch them.
    queue.clear();
    return 0;
}

int FakeWaveDevice::position(platform::WaveTime& t) {
    std::lock_guard lock(mutex);
    int result = record(Call::Position);
    // The position is filled in even when the call reports a failure.
    t = time;
    return result;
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

// Buffers played before the queue runs out stay played: play(3) with two queued marks both and
// returns false. While paused, nothing is marked.
bool FakeWaveDevice::play(int count) {
    std::lock_guard lock(mutex);
    if (held) return false;
    for (int i = 0; i < count; ++i) {
        if (queue.empty()) return false;
        platform::markDone(*queue.front());
        queue.pop_front();
    }
    return true;
}

bool FakeWaveDevice::waitForWrites(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    // The data list never shrinks, so the count covers writes made before this wait began, and
    // spurious wake-ups are absorbed by the test.
    return written.wait_for(lock, timeout, [&] { return data.size() >= count; });
}

void FakeWaveDevice::setResetKeepsBuffers(bool on) {
    std::lock_guard lock(mutex);
    resetKeeps = on;
}

void FakeWaveDevice::setPosition(std::uint32_t samples, bool inSamples) {
    std::lock_guard lock(mutex);
    time.samples = samples;
    time.inSamples = inSamples;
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
