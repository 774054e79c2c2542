// The remembered session: the selected row and the window position, kept between runs in the
// file "state" of the program's own folder (platform/Files.h: $XDG_CONFIG_HOME/glasswing/state,
// ~/.config/glasswing/state without it, on Linux; %APPDATA%\Glasswing\state on Windows).
//
// The file is a few lines of text headed by a fixed first line, so a file of another program or
// another format is recognised as foreign. It is written to a temporary file in the same folder,
// flushed to disk and renamed over the old one, so a crash never leaves half a file. A damaged or
// foreign file is ignored with one line on stderr; a missing one is the first run and says
// nothing. The file is opened only if it is a regular one and without waiting (a FIFO in its
// place is refused, not waited for); one that is there but cannot be read, or cannot be removed
// when asked to, is said once and left as it is. A remembered position that shows too little of
// the window on every screen (WindowTable.h) falls back to the centred one.
// Thread rule: user-interface thread, at start-up and at quit.
#pragma once

#include "app/SkinPictures.h"
#include "platform/Window.h"

#include <map>
#include <string>
#include <vector>

namespace app {

struct SessionStateTable {
    static constexpr const char* header = "glasswing-state 1";
    static constexpr const char* fileName = "state";
    // A real state file is under 64 bytes; anything far larger is not one.
    static constexpr std::size_t maxBytes = 4096;
};

struct SessionState {
    int row = 0;
    bool hasPosition = false;
    int x = 0, y = 0;
};

// The state file's path for this environment (the variables platform::configVariables names);
// empty when they name no folder.
std::string sessionStatePath(const std::map<std::string, std::string>& environment);
std::string currentSessionStatePath();

std::string formatSessionState(const SessionState& state);
// False for anything that is not exactly what formatSessionState writes with a row below `rows`.
bool parseSessionState(const std::string& text, int rows, SessionState& state);

// Unreadable: a file is there that cannot be read (not a regular file, no permission).
enum class SessionLoad { Missing, Loaded, Damaged, Unreadable };
// Reads the file; a damaged, foreign or unreadable one is reported on stderr once and leaves
// `state` as is.
SessionLoad loadSessionState(const std::string& path, int rows, SessionState& state);
// Writes atomically; false with a line on stderr when the file cannot be written.
bool saveSessionState(const std::string& path, const SessionState& state);
// Removes the file; false with a line on stderr when one is there that cannot be removed.
bool forgetSessionState(const std::string& path);

// Whether a window at (x, y), each of its pixels `scale` screen pixels wide, shows a fair part of
// its opaque pixels (tables::placeShowsAtLeast) on one of the screens.
bool windowShowsOnAScreen(int x, int y, int scale, const std::vector<OpaqueRun>& opaque,
                          const std::vector<platform::Rect>& screens);

} // namespace app
