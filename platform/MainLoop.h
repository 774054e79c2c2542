// The program's main loop, and whether the system gives the program threads of its own.
//
// On the desktop the loop is a plain loop: each iteration waits for the next message itself. In
// the browser a page may not block: the browser calls the iteration once a frame, and the
// page's sound asks for one more when it needs samples while the frames are held up (a hidden
// tab). There, too, no thread can be started (threads need a cross-origin isolation that plain
// static hosts do not give): the work the desktop hands to threads runs in the iterations.
// Thread rule: the user-interface thread.
#pragma once

#include <functional>

namespace platform {

// Calls `iteration` again and again until it returns false. In the browser the call never
// returns: the page's script goes on with the iterations for as long as the page shows.
void runMainLoop(std::function<bool()> iteration);

// Whether std::thread can be started on this system.
bool threadsAvailable();

} // namespace platform
