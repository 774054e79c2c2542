#include "app/FrameTimer.h"

#include <gtest/gtest.h>
#include <vector>

using namespace app;

namespace {

// A counter at 10 kHz, so one count is exactly one timer unit of 0.1 ms.
class DrivenCounter : public platform::Counter {
  public:
    std::int64_t frequency() const override { return 10000; }
    std::int64_t now() const override { return count; }
    std::int64_t count = 0;
};

std::vector<std::int32_t> ticks;
void record(std::int32_t total) {
    ticks.push_back(total);
}

class FrameTimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ticks.clear();
        counter.count = 5000; // the counter's origin is not the timer's
        timer.interval = 300;
        timer.start();
        timer.callback = record;
    }
    void advance(std::int64_t units) { counter.count += units; }

    DrivenCounter counter;
    FrameTimer timer{counter};
};

TEST_F(FrameTimerTest, TicksOnlyWhenStrictlyMoreThanTheIntervalHasPassed) {
    advance(300);
    timer.poll();
    EXPECT_TRUE(ticks.empty());
    advance(1);
    EXPECT_EQ(timer.poll(), 301);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(timer.lastTick, 301);
    EXPECT_EQ(ticks[0], 1); // 301 mod 300

    advance(300);
    timer.poll();
    EXPECT_EQ(ticks.size(), 1u);
    advance(1);
    timer.poll();
    EXPECT_EQ(ticks.size(), 2u);
}

TEST_F(FrameTimerTest, StallGivesOneTickAndAddsTheRemainder) {
    advance(301);
    timer.poll();
    std::int32_t before = timer.total;
    advance(10000);
    timer.poll();
    timer.poll();
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(timer.total - before, 100); // 10000 mod 300
    EXPECT_EQ(timer.lastTick, 10301);
}

TEST_F(FrameTimerTest, TickWithoutCallbackStillMovesLastTickAndTotal) {
    timer.callback = nullptr;
    advance(450);
    timer.poll();
    EXPECT_EQ(timer.lastTick, 450);
    EXPECT_EQ(timer.total, 150);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(FrameTimerTest, ElapsedWrapsAfter2To31UnitsAndTicksAtOnce) {
    advance(2147483647LL - 100); // just below the wrap
    timer.poll();
    ASSERT_EQ(ticks.size(), 1u);
    advance(200); // past 2^31: elapsed reads negative
    EXPECT_LT(timer.poll(), 0);
    ASSERT_EQ(ticks.size(), 2u); // the difference reads as a huge unsigned number
    EXPECT_EQ(timer.lastTick, -2147483648LL + 99);
    advance(300);
    timer.poll();
    EXPECT_EQ(ticks.size(), 2u);
    advance(1);
    timer.poll();
    EXPECT_EQ(ticks.size(), 3u); // and goes on from the wrapped value
}

TEST_F(FrameTimerTest, WaitEndsWhenTheNextTickIsDue) {
    struct Case {
        std::int64_t sinceTick;
        int expectedMs;
    };
    // A tick needs 301 units (30.1 ms) since the last one: the wait rounds up to whole ms.
    for (Case c : {Case{0, 31}, Case{1, 30}, Case{291, 1}, Case{300, 1}, Case{301, 0}, Case{5000, 0}}) {
        counter.count = timer.startCount + c.sinceTick;
        EXPECT_EQ(timer.millisecondsToNextTick(), c.expectedMs) << "after " << c.sinceTick << " units";
    }
}

TEST_F(FrameTimerTest, WaitThenPollTicksWithoutSpinning) {
    // The loop's pattern: sleep as long as the timer says, then poll. Each cycle sleeps at
    // least once and never more than the rounding of one interval.
    for (int frame = 0; frame < 5; ++frame) {
        int waits = 0;
        std::size_t before = ticks.size();
        while (ticks.size() == before) {
            int ms = timer.millisecondsToNextTick();
            if (ms > 0) ++waits;
            advance(ms * 10);
            timer.poll();
        }
        EXPECT_EQ(waits, 1) << "frame " << frame;
    }
}

} // namespace
