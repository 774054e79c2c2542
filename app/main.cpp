// Glasswing: a musicdisk of six tracks in a skinned, shaped window.
// The one option read here is `--scale N`, the window's magnification (WindowScale.h).
#include "app/AppWindow.h"
#include "app/WindowScale.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") != 0) {
            std::fprintf(stderr, "glasswing: unknown argument '%s'\nusage: glasswing [--scale N]\n", argv[i]);
            return 2;
        }
        if (i + 1 >= argc || !parseScale(argv[i + 1], app::appWindow.requestedScale)) {
            std::fprintf(stderr, "glasswing: --scale wants a whole number from %d to %d\n",
                         scaleLimits.smallest, scaleLimits.largest);
            return 2;
        }
        ++i;
    }
    return app::glasswingMain();
}
