// The command line: what the musicdisk was asked to do before it opens a window.
//
// A tiny parser of our own (the options fit on a screen, and it keeps no global state, unlike
// getopt): --help and --version print and end with status 0, --reset forgets the remembered
// session, --new-instance starts beside a running instance, --scale N (or --scale=N) asks for
// a window scale of 1 to 4 that the window takes on, --check checks a disk instead of playing it;
// one argument that is no option names the disk to play (its folder or its disk.toml).
// Anything else is refused: the usage goes to stderr and the status is 2. None of this needs a
// display.
// Thread rule: user-interface thread, before anything else starts.
#pragma once

#include "app/WindowScale.h"

#include <string>

namespace app {

// The limits and exit statuses of the command line, in one place for production and tests.
struct CommandLineTable {
    static constexpr int statusDone = 0;  // --help, --version
    static constexpr int statusUsage = 2; // an option that is not understood
};

struct Options {
    bool help = false;
    bool version = false;
    bool reset = false;
    bool newInstance = false;          // --new-instance: start beside a running instance
    int scale = scaleLimits.automatic; // --scale N, or chosen from the screen
    bool check = false;                // --check: check the disk and end
    std::string disk;                  // the disk named, or empty for the lookup
};

// Fills `options`; false with a one-line `error` when the arguments are not understood.
bool parseCommandLine(int argc, const char* const* argv, Options& options, std::string& error);

// The text --help prints: usage, options, keys, files.
std::string usageText();
std::string versionText();

// Handles --help, --version and refused arguments: prints what they ask for and gives the exit
// status, or -1 when the musicdisk should start.
int answerCommandLine(int argc, const char* const* argv, Options& options);

} // namespace app
