// The track switcher on real files into the fake device: what each switch comes to, and a switch
// overtaken by a newer one, which must neither hold the newer one up nor be reported.
#include "audio/TrackSwitcher.h"
#include "platform/MessageBox.h"
#include "tests/support/FakeWaveDevice.h"
#include "tests/support/OggFiles.h"

#include <gtest/gtest.h>
#include <vector>

using namespace audio;

namespace {

class TrackSwitcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setMessageBoxSink([](const std::string&, const std::string&) {});
        player.driver.output = &device;
        resetPlayer();
    }
    void TearDown() override {
        switcher.finish();
        player.stopTrack();
        resetPlayer();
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
        EXPECT_EQ(player.driver.started, c.plays);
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
    EXPECT_EQ(device.lastFormat().samplesPerSec, 22050u) << "the newer switch was not the last one";
    EXPECT_TRUE(player.driver.started);
}

} // namespace
