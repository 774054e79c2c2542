// The standard streams where a system starts the program without them: a Windows program of the
// windows subsystem gets no console, so text for a user who started it from a console window
// (--help, --version, errors on stderr) would lead nowhere.
// Thread rule: main thread, first thing in main, before anything writes. Limits: a console
// shows the text after the prompt the shell printed when the program started (a windowed program
// does not make the shell wait).
#pragma once

namespace platform {

// Points stdout and stderr that lead nowhere at the parent's console, if the parent has one;
// streams the parent redirected to a file or a pipe stay as they are.
void useParentConsole();

} // namespace platform
