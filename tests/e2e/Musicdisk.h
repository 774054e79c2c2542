// The musicdisk as a user meets it: the real binary started in the build folder on a private
// X server, with its sound going to SDL's disk writer so tests can hear what it plays.
#pragma once

#include "tests/support/Process.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>
#include <memory>

namespace e2e {

class MusicdiskTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void TearDown() override;

    // Starts the musicdisk and waits for its window; extra environment as for ChildProcess.
    void launch(std::map<std::string, std::string> env = {});
    // Sends the key to the focused window through XTest.
    void key(const char* name);

    static std::unique_ptr<testsupport::XvfbServer> xserver;
    std::unique_ptr<testsupport::ChildProcess> musicdisk;
    testsupport::XWindow window = 0;
    std::string audioPath;
};

} // namespace e2e
