// Glasswing: a musicdisk in a skinned, shaped window.
// A start that only shows a message box for a running musicdisk does that (MessageBox.h). The standard
// streams are made to reach the user first (Console.h), then the command line is answered (CommandLine.h);
// what it asks for goes to the application object. The disk is read (and with --check checked)
// before any window opens (DiskStart.h).
#include "app/AppWindow.h"
#include "app/CommandLine.h"
#include "app/DiskStart.h"
#include "platform/Console.h"
#include "platform/MessageBox.h"

#include <cstdlib>

int main(int argc, char** argv) {
    if (int box = platform::answerMessageBoxStart(argc, argv); box >= 0) std::_Exit(box);
    platform::useParentConsole();
    int status = app::answerCommandLine(argc, argv, app::appWindow.options);
    if (status >= 0) return status;
    status = app::prepareDisk(app::appWindow.options.disk, app::appWindow.options.check, app::appWindow.disk,
                              app::appWindow.builtInDisk);
    if (status >= 0) return status;
    return app::glasswingMain();
}
