// Glasswing: a musicdisk of six tracks in a skinned, shaped window.
// The command line is answered first (CommandLine.h); the scale it asks for goes to the window.
#include "app/AppWindow.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    int status = app::answerCommandLine(argc, argv, app::launchOptions);
    if (status >= 0) return status;
    app::appWindow.requestedScale = app::launchOptions.scale;
    return app::glasswingMain();
}
