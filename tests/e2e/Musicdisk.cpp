#include "tests/e2e/Musicdisk.h"

#include <unistd.h>

namespace e2e {

std::unique_ptr<testsupport::XvfbServer> MusicdiskTest::xserver;

void MusicdiskTest::SetUpTestSuite() {
    xserver = std::make_unique<testsupport::XvfbServer>(1024, 768);
}

void MusicdiskTest::TearDownTestSuite() {
    xserver.reset();
}

void MusicdiskTest::TearDown() {
    musicdisk.reset();
    if (!audioPath.empty()) unlink(audioPath.c_str());
}

void MusicdiskTest::launch(std::map<std::string, std::string> env) {
    ASSERT_TRUE(xserver && xserver->ok()) << "Xvfb did not start";
    audioPath = "/tmp/glasswing-audio-" + std::to_string(getpid()) + ".raw";
    env.emplace("DISPLAY", xserver->name());
    env.emplace("SDL_AUDIODRIVER", "disk");
    env.emplace("SDL_DISKAUDIOFILE", audioPath);
    musicdisk = std::make_unique<testsupport::ChildProcess>(std::vector<std::string>{GLASSWING_BINARY}, env,
                                                            GLASSWING_BUILD_DIR);
    window = xserver->findWindow("Glasswing Musicdisk");
    ASSERT_NE(window, 0u) << "no window; stderr: " << musicdisk->stderrText();
}

void MusicdiskTest::key(const char* name) {
    xserver->xdotool({"key", name});
}

} // namespace e2e
