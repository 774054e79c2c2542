// The shell's fixed times: how long quitting may take at most, and how often a message box's own
// process looks whether the musicdisk is still there.
//
// One source for the program and its tests. Header only, no dependencies.
#pragma once

namespace tables {

// Once the session is saved, the rest of the quit (sound, bus, window) may take this long; then
// the process ends regardless, so a device or a server that does not answer never holds it.
inline constexpr int quitDeadlineMs = 800;
// At a quit signal, at most this many messages the window system has queued are taken in (not
// acted on) first, so that a move it reported already is the place saved.
inline constexpr int messagesTakenAtQuit = 64;
// A message box's process ends its box this soon after the musicdisk has gone, however it went.
inline constexpr int boxOwnerPollMs = 100;

} // namespace tables
