// Glasswing: a musicdisk of six tracks in a skinned, shaped window.
// The standard streams are made to reach the user first (Console.h), then the command line is
// answered (CommandLine.h); the scale it asks for goes to the window.
#include "app/AppWindow.h"
#include "app/CommandLine.h"
#include "platform/Console.h"

int main(int argc, char** argv) {
    platform::useParentConsole();
    int status = app::answerCommandLine(argc, argv, app::launchOptions);
    if (status >= 0) return status;
    app::appWindow.requestedScale = app::launchOptions.scale;
    return app::glasswingMain();
}
