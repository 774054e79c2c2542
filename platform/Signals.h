// The signals that ask the program to end, and the one that must not end it.
//
// catchQuitSignals makes SIGTERM, SIGINT and SIGHUP (a closed terminal) only note that a quit was
// asked, in a lock-free atomic flag that the message loop reads on every pass, so they save the
// session and quit as Escape does; SDL is told to leave them alone. SIGPIPE is ignored: a write
// to a closed stderr or socket then fails with EPIPE instead of killing the program. Windows has
// SIGTERM and SIGINT only, and no SIGPIPE.
// Thread rule: catchQuitSignals on the main thread before any other thread starts;
// quitSignalled from any thread.
#pragma once

namespace platform {

void catchQuitSignals();
bool quitSignalled();

} // namespace platform
