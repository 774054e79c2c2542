// A wave device for tests: it plays nothing by itself. The test decides when buffers are played,
// can make any single call fail, and sees every call and every byte written, in order.
#pragma once

#include "platform/WaveDevice.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class FakeWaveDevice : public platform::WaveDevice {
  public:
    enum class Call { Open, Write, Reset, Pause, Restart, Close };

    bool open(const platform::WaveFormat& format) override;
    bool write(platform::WaveHeader& header) override;
    bool reset() override;
    bool pause() override;
    bool restart() override;
    bool close() override;
    std::uint32_t framesPlayed() override { return 0; }

    // The `nth` call of this kind from now on (1 = the next) fails.
    void failCall(Call call, int nth = 1);
    // When set, every buffer is played the moment it is written.
    void setAutoPlay(bool on);
    // Plays the oldest `count` queued buffers; false if fewer were queued or the device is paused.
    bool play(int count);
    // Waits until `count` buffers have been written in all; false after the deadline.
    bool waitForWrites(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // When set, a reset leaves the queued buffers unmarked, as a broken device would.
    void setResetKeepsBuffers(bool on);

    std::vector<Call> calls();
    std::vector<std::string> writtenData();                    // each write's bytes, in order
    std::vector<const platform::WaveHeader*> writtenHeaders(); // which header each write was
    platform::WaveFormat lastFormat();
    bool isOpen();
    bool isPaused();

  private:
    // Logs the call; false when it is to fail.
    bool record(Call call);

    std::mutex mutex;
    std::condition_variable written;
    std::vector<Call> log;
    std::map<Call, int> failAfter;
    std::deque<platform::WaveHeader*> queue;
    std::vector<std::string> data;
    std::vector<const platform::WaveHeader*> headers;
    platform::WaveFormat format;
    bool opened = false;
    bool held = false; // paused: the queue waits
    bool autoPlay = false;
    bool resetKeeps = false;
};

} // namespace testsupport
