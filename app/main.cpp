// Glasswing: a musicdisk of six tracks in a skinned, shaped window.
#include "app/AppWindow.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    int status = app::answerCommandLine(argc, argv, app::launchOptions);
    if (status >= 0) return status;
    return app::glasswingMain();
}
