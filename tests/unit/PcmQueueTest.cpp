// The queue both system devices play from: order, done flags, and the fades of pause, restart
// and reset, taken in pieces of any size as a sound server asks for them.
#include "pcm/PcmQueue.h"
#include "pcm/PcmFade.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr platform::WaveFormat stereo{1, 2, 44100, 176400, 4, 16, 0};

// A counting stereo signal in `count` buffers of `frames` frames, queued.
struct Queued {
    Queued(platform::PcmQueue& queue, int count, int frames)
        : signal(static_cast<std::size_t>(count * frames * 2)), headers(static_cast<std::size_t>(count)) {
        for (std::size_t i = 0; i < signal.size(); ++i) signal[i] = static_cast<std::int16_t>(100 + i / 2);
        for (int i = 0; i < count; ++i) {
            headers[i].data = reinterpret_cast<char*>(signal.data() + i * frames * 2);
            headers[i].bufferLength = static_cast<std::uint32_t>(frames * 4);
            queue.push(headers[i]);
        }
    }
    bool done(int i) const { return (headers[i].flags & platform::waveHeaderDone) != 0; }
    // Frames `first` onwards of the signal, `frames` long, ramped as a fade ramps them.
    std::vector<std::int16_t> ramped(int first, int frames, platform::FadeDirection direction) const {
        std::vector<std::int16_t> part(signal.begin() + first * 2, signal.begin() + (first + frames) * 2);
        platform::applyFade(part.data(), frames, 2, 0, frames, direction);
        return part;
    }
    std::vector<std::int16_t> plain(int first, int frames) const {
        return {signal.begin() + first * 2, signal.begin() + (first + frames) * 2};
    }
    std::vector<std::int16_t> signal;
    std::vector<platform::WaveHeader> headers;
};

// Takes `frames` frames in pieces of `piece` frames (the last may be shorter).
std::vector<std::int16_t> takeFrames(platform::PcmQueue& queue, int frames, int piece) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames * 2));
    int got = 0;
    while (got < frames) {
        int n = std::min(piece, frames - got);
        int bytes = queue.take(reinterpret_cast<std::uint8_t*>(out.data() + got * 2), n * 4);
        if (bytes == 0) break;
        got += bytes / 4;
    }
    out.resize(static_cast<std::size_t>(got * 2));
    return out;
}

TEST(PcmQueueTest, PlaysBuffersInOrderAndHandsEachBackWhenTaken) {
    for (int piece : {1, 300, 1024, 5000}) {
        SCOPED_TRACE(piece);
        platform::PcmQueue queue;
        queue.begin(stereo);
        Queued q(queue, 3, 1000);
        EXPECT_EQ(takeFrames(queue, 999, piece), q.plain(0, 999));
        EXPECT_FALSE(q.done(0)) << "a buffer is done only when its last frame is taken";
        EXPECT_EQ(takeFrames(queue, 2001, piece), q.plain(999, 2001));
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(q.done(i));
        EXPECT_TRUE(queue.empty());
        EXPECT_EQ(queue.played(), 3000u);
        EXPECT_TRUE(takeFrames(queue, 10, piece).empty()) << "a dry queue gives nothing";
    }
}

// Pause: a fade-out, then nothing; restart: a fade-in from the very next frame, then the signal.
// In any piece size, and when the restart comes halfway through the fade-out.
TEST(PcmQueueTest, PauseFadesOutHoldsAndRestartFadesInAtTheNextFrame) {
    const int ramp = platform::fadeFrames(stereo.samplesPerSec);
    for (int piece : {7, 64, 4096}) {
        SCOPED_TRACE(piece);
        platform::PcmQueue queue;
        queue.begin(stereo);
        Queued q(queue, 4, 2048);
        EXPECT_EQ(takeFrames(queue, 500, piece), q.plain(0, 500));
        queue.fadeOut();
        EXPECT_FALSE(queue.silent());
        EXPECT_EQ(takeFrames(queue, 4 * ramp, piece), q.ramped(500, ramp, platform::FadeDirection::Out));
        EXPECT_TRUE(queue.silent());
        EXPECT_EQ(queue.played(), static_cast<std::uint32_t>(500 + ramp));
        queue.fadeIn();
        EXPECT_EQ(takeFrames(queue, ramp, piece), q.ramped(500 + ramp, ramp, platform::FadeDirection::In));
        EXPECT_EQ(takeFrames(queue, 1000, piece), q.plain(500 + 2 * ramp, 1000));
    }
    // Turning midway: the fade-in starts at the gain the fade-out reached, and ends at full.
    platform::PcmQueue queue;
    queue.begin(stereo);
    Queued q(queue, 4, 2048);
    queue.fadeOut();
    auto down = takeFrames(queue, ramp / 2, ramp);
    queue.fadeIn();
    auto up = takeFrames(queue, ramp - ramp / 2, ramp);
    EXPECT_LE(std::abs(up.front() - down.back()), 32768 / ramp + 2) << "no jump where the ramps turn";
    EXPECT_EQ(takeFrames(queue, 100, ramp), q.plain(ramp, 100));
}

// A pause with nothing queued is silent at once: there is nothing to ramp.
TEST(PcmQueueTest, PauseOfADryQueueIsSilentAtOnce) {
    platform::PcmQueue queue;
    queue.begin(stereo);
    queue.fadeOut();
    EXPECT_TRUE(takeFrames(queue, 10, 10).empty());
    EXPECT_TRUE(queue.silent());
}

// Reset: the rest of the fade comes out at once, every buffer is handed back, and the queue
// starts afresh at full gain. When paused, there is no fade left to play.
TEST(PcmQueueTest, ResetGivesTheFadeAndHandsEveryBufferBack) {
    const int ramp = platform::fadeFrames(stereo.samplesPerSec);
    platform::PcmQueue queue;
    queue.begin(stereo);
    Queued q(queue, 3, 1000);
    takeFrames(queue, 100, 100);
    EXPECT_EQ(queue.reset(), q.ramped(100, ramp, platform::FadeDirection::Out));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(q.done(i));
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.played(), 0u);
    EXPECT_FALSE(queue.silent());

    Queued again(queue, 2, 1000);
    EXPECT_EQ(takeFrames(queue, 100, 100), again.plain(0, 100)) << "full gain after a reset";
    queue.fadeOut();
    takeFrames(queue, 2 * ramp, 2 * ramp);
    EXPECT_TRUE(queue.reset().empty()) << "a paused queue has no fade left";
    EXPECT_TRUE(again.done(0) && again.done(1));
}

} // namespace
