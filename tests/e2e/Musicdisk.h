// The musicdisk as a user meets it: the real binary started in the build folder on a private
// X server, with its sound going to SDL's disk writer so tests can hear what it plays.
#pragma once

#include "tests/support/BuiltInTracks.h"
#include "tests/support/Polling.h"
#include "tests/support/Process.h"
#include "tests/support/Xvfb.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

class MusicdiskTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void TearDown() override;

    // Starts the musicdisk in `workDir` and waits for its window; extra environment as for
    // ChildProcess (its sound goes to SDL's disk writer unless SDL_AUDIODRIVER says otherwise).
    // The remembered session goes to a private XDG_CONFIG_HOME of the test (configHome) unless
    // `env` names another.
    void launch(std::map<std::string, std::string> env = {}, std::vector<std::string> args = {});
    // Makes the private XDG_CONFIG_HOME (configHome) if there is none yet.
    void makeConfigHome();
    // Sends the key to the focused window through XTest.
    void key(const char* name);

    // Moves the pointer to the window point (x, y) so that the program sees it (a plain warp is
    // not seen by its global pointer query; a relative move is).
    void pointTo(int x, int y);
    void clickAt(int x, int y);
    // The window's pixels as 0xRRGGBB, row by row.
    std::vector<std::uint32_t> windowPixels();
    // The window's pixels outside the strips as xwd records the screen, keyed by window pixel
    // index (row * width + column); pixels off the screen are left out.
    std::map<int, std::uint32_t> skinOnScreen();
    // Waits until frames reach the window (the list strip shows the dark scene with bright text),
    // so that start-up is over and input is handled at once; false after the deadline.
    bool waitForFrames();

    // The private X server's screen.
    static constexpr int screenWidth = 1024, screenHeight = 768;
    static std::unique_ptr<testsupport::XvfbServer> xserver;
    std::unique_ptr<testsupport::ChildProcess> musicdisk;
    testsupport::XWindow window = 0;
    std::string audioPath;
    std::string configHome;
    // What launch starts, and where.
    std::string binary = GLASSWING_BINARY;
    std::string workDir = GLASSWING_BUILD_DIR;
    // How long launch waits for the window to be mapped, and the title it waits for.
    int windowTimeoutMs = 10000;
    std::string windowTitle = "Glasswing Musicdisk";
};

using testsupport::decodedTrack;
using testsupport::eventually;
using testsupport::trackOpening;
std::string readFile(const std::string& path);
// Whether the window pixel (x, y) lies in one of the three strips.
bool inStrip(int x, int y);
// The largest difference of one colour channel between two 0xRRGGBB pixels.
int channelDistance(std::uint32_t a, std::uint32_t b);
// Waits until `probe` shows up in what the device has played so far (SDL's disk writer lags by
// at most its own small buffer); false after the deadline.
bool heard(const std::string& path, const std::string& probe,
           std::chrono::seconds deadline = std::chrono::seconds(20));

// What in `text` a terminal would act on: a C0 control but the newline, DEL, a C1 control as
// UTF-8 or as a raw byte, or a bidirectional override; empty when there is none.
std::string rawControl(const std::string& text);

} // namespace e2e
