// screenshot: photographs the running musicdisk on a private Xvfb.
//
//   screenshot OUTPUT.png [SECONDS] [KEY...]
//
// Starts the musicdisk from the build folder with its sound going nowhere, waits SECONDS (2 by
// default) for the scene to settle, presses the KEYs (xdotool names, for example Down), waits a
// little more, and saves the window's 400 x 400 pixels as a PNG. scripts/screenshot.sh makes the
// README's picture with it.
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/Xvfb.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshot OUTPUT.png [SECONDS] [KEY...]\n");
        return 2;
    }
    double seconds = argc > 2 ? std::atof(argv[2]) : 2.0;
    testsupport::XvfbServer xserver(1024, 768);
    testsupport::ChildProcess musicdisk(
        {GLASSWING_BINARY}, {{"DISPLAY", xserver.name()}, {"SDL_AUDIODRIVER", "dummy"}}, GLASSWING_BUILD_DIR);
    testsupport::XWindow window = xserver.findWindow("Glasswing Musicdisk");
    if (window == 0) {
        std::fprintf(stderr, "screenshot: no window\n%s", musicdisk.stderrText().c_str());
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
    for (int i = 3; i < argc; ++i) {
        xserver.xdotool({"key", argv[i]});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    int x = 0, y = 0, width = 0, height = 0;
    xserver.geometry(window, x, y, width, height);
    if (!testsupport::savePng(argv[1], xserver.screenshot(x, y, width, height), width, height)) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
