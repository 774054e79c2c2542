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
#include <memory>

int main(int argc, char** argv) {
    if (int box = platform::answerMessageBoxStart(argc, argv); box >= 0) std::_Exit(box);
    platform::useParentConsole();
    // The application object lives as long as the process: it ends with std::_Exit, no destructor
    // run (AppWindow.h).
    auto appWindow = std::make_unique<app::AppWindow>();
    int status = app::answerCommandLine(argc, argv, appWindow->options);
    if (status >= 0) return status;
    status = app::prepareDisk(appWindow->options.disk, appWindow->options.check, appWindow->disk,
                              appWindow->builtInDisk);
    if (status >= 0) return status;
    return app::glasswingMain(*appWindow);
}
