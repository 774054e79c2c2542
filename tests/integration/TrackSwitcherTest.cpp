// The track switcher on real files into the fake device: what each switch comes to, a switch
// overtaken by a newer one, which must neither hold the newer one up nor be reported, and the
// early first switch of start-up, which the scene's own must take over without a restart.
#include "audio/TrackSwitcher.h"
#include "platform/MessageBox.h"
#include "platform/SystemWaveDevices.h"
#include "tests/support/FakeWaveDevice.h"
#include "tests/support/OggFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace audio;

namespace {

class TrackSwitcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setMessageBoxSink([](const std::string&, const std::string&) {});
        player.driver.output = &device;
    }
    void TearDown() override {
        switcher.finish();
        player.closeOutput();
        platform::setMessageBoxSink({});
    }
    std::vector<TrackSwitcher::Outcome> outcomes() {
        switcher.waitUntilIdle();
        std::vector<TrackSwitcher::Outcome> out;
        for (TrackSwitcher::Outcome o; switcher.takeOutcome(o);) out.push_back(o);
        return out;
    }

    testsupport::TempDir dir;
    testsupport::FakeWaveDevice device;
    TrackPlayer player;
    TrackSwitcher switcher{player};
};

TEST_F(TrackSwitcherTest, EachSwitchSaysWhatItCameTo) {
    const std::string tone = dir.path("tone.ogg"), missing = dir.path("missing.ogg");
    testsupport::writeTone(tone, 22050, 2, 22050);
    struct Case {
        std::string path;
        std::vector<std::string> library;
        bool plays, anyPlayable;
    };
    const Case cases[] = {{tone, {tone, missing}, true, true},
                          {missing, {tone, missing}, false, true},
                          {missing, {missing}, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        switcher.switchTo(c.path, "name", c.library);
        const std::vector<TrackSwitcher::Outcome> got = outcomes();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].path, c.path);
        EXPECT_EQ(got[0].failure.empty(), c.plays) << got[0].failure;
        EXPECT_FALSE(got[0].calledOff);
        if (!c.plays) {
            EXPECT_EQ(got[0].anyPlayable, c.anyPlayable);
        }
        EXPECT_EQ(player.driver.started && !player.driver.halted, c.plays);
        if (c.plays) {
            EXPECT_GT(got[0].lengthMicroseconds, 0);
        }
    }
}

TEST_F(TrackSwitcherTest, ASwitchOvertakenByANewerOneIsDroppedOrCalledOff) {
    const std::string chain = dir.path("chain.ogg"), tone = dir.path("tone.ogg");
    testsupport::writeChain(chain, 3000, 1024); // seconds to open, unless called off
    testsupport::writeTone(tone, 22050, 2, 22050);
    switcher.switchTo(chain, "chain", {chain, tone});
    switcher.switchTo(tone, "tone", {chain, tone});
    for (const TrackSwitcher::Outcome& o : outcomes()) {
        SCOPED_TRACE(o.path);
        EXPECT_TRUE(o.failure.empty() || (o.path == chain && o.calledOff)) << o.failure;
    }
    EXPECT_EQ(player.heardPath(), tone) << "the newer switch was not the last one";
    EXPECT_TRUE(player.driver.started);
}

TEST_F(TrackSwitcherTest, TheSameSwitchAfterAnEarlyOneTakesItOverOnce) {
    const std::string tone = dir.path("tone.ogg"), other = dir.path("other.ogg");
    testsupport::writeTone(tone, 22050, 2, 22050);
    testsupport::writeTone(other, 44100, 2, 22050);
    const std::vector<std::string> library{tone, other};
    auto opens = [&] { return static_cast<long>(player.tracksOpened); };
    // The early switch plays before the next is asked for (as at start-up, where the canvas takes
    // longer); the last switch asked for is what plays.
    struct Case {
        const char* what;
        std::string path, streamName;
    };
    const Case cases[] = {{"the same track and name", tone, "tone"},
                          {"another track", other, "tone"},
                          {"the same track under another name", tone, "other"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        switcher.finish();
        player.stopTrack();
        const long before = opens();
        const std::size_t writes = device.writtenData().size();
        switcher.startEarly(tone, "tone", library);
        ASSERT_TRUE(device.waitForWrites(writes + 1)) << "the early switch did not play";
        switcher.switchTo(c.path, c.streamName, library);
        const std::vector<TrackSwitcher::Outcome> got = outcomes();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back().path, c.path);
        EXPECT_TRUE(got.back().failure.empty()) << got.back().failure;
        EXPECT_EQ(player.heardPath(), c.path);
        EXPECT_EQ(platform::audioStreamName(), c.streamName);
        if (c.path == tone && c.streamName == "tone") {
            EXPECT_EQ(opens() - before, 1) << "the track was opened again";
            EXPECT_EQ(got.size(), 1u);
        }
    }
    // Taken over once only: asking for the playing track again (Play) opens it anew.
    switcher.finish();
    player.stopTrack();
    const long before = opens();
    switcher.startEarly(tone, "tone", library);
    switcher.switchTo(tone, "tone", library);
    outcomes();
    switcher.switchTo(tone, "tone", library);
    outcomes();
    EXPECT_EQ(opens() - before, 2);
}

// The list lands on the track the player has reached by itself: it goes on, renamed; asked for
// again (Play), it starts anew.
TEST_F(TrackSwitcherTest, ASwitchToTheTrackReachedWithoutAGapAddsNothingButItsName) {
    const std::string a = dir.path("a.ogg"), b = dir.path("b.ogg");
    testsupport::writeTone(a, 22050, 2, 11025);
    testsupport::writeTone(b, 44100, 2, 44100);
    const std::vector<std::string> library{a, b};
    switcher.switchTo(a, "A", library);
    switcher.prepareNext(b, "B");
    ASSERT_EQ(outcomes().size(), 1u);
    ASSERT_TRUE(device.waitForWrites(4)); // the first round of the ring
    for (std::size_t writes = 4; player.heardPath() != b && writes < 100;) {
        ASSERT_TRUE(device.play(1));
        ASSERT_TRUE(device.waitForWrites(++writes));
    }
    ASSERT_EQ(player.heardPath(), b) << "the next track did not follow";
    auto resets = [&] {
        const std::vector<testsupport::FakeWaveDevice::Call> calls = device.calls();
        return std::count(calls.begin(), calls.end(), testsupport::FakeWaveDevice::Call::Reset);
    };
    const int opened = player.tracksOpened;
    const long resetsBefore = resets();
    switcher.switchTo(b, "B", library);
    EXPECT_TRUE(outcomes().empty());
    EXPECT_EQ(player.tracksOpened, opened) << "the track was opened again";
    EXPECT_EQ(resets(), resetsBefore) << "the stream was cut";
    EXPECT_EQ(platform::audioStreamName(), "B");
    switcher.switchTo(b, "B", library);
    EXPECT_EQ(outcomes().size(), 1u);
    EXPECT_EQ(player.tracksOpened, opened + 1);
}

} // namespace
