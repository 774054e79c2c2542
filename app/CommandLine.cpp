/*
 * Turns the program's arguments into Options and answers the ones that need no window.
 * answerCommandLine parses first and prints afterwards, so a refused argument wins over --help or
 * --version wherever it stands. Parsing stops at the first argument it refuses, while a repeated
 * --scale simply replaces the earlier value.
 */
#include "app/CommandLine.h"

#include "app/SessionState.h"
#include "platform/Files.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#ifndef GLASSWING_VERSION
#error "the build gives the version"
#endif

namespace app {

namespace {

// Adds the error text to the two-argument parser. The qualified call is needed: inside this
// unnamed namespace the plain name would find only this three-argument function.
bool parseScale(const char* text, int& scale, std::string& error) {
    if (app::parseScale(text, scale)) return true;
    error = std::string("--scale takes a whole number from ") + std::to_string(scaleLimits.smallest) +
            " to " + std::to_string(scaleLimits.largest) + ", not '" + text + "'";
    return false;
}

} // namespace

bool parseCommandLine(int argc, const char* const* argv, Options& options, std::string& error) {
    // Starts from the defaults, so nothing from an earlier parse survives. After a refusal,
    // options still holds what was read before the refused argument.
    options = Options{};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--reset") {
            options.reset = true;
        } else if (arg == "--new-instance") {
            options.newInstance = true;
        } else if (arg == "--scale") {
            // This bound has to be tested before ++i below reads the next argument. That increment
            // also uses the number up: in "--scale 2 music" the loop goes on at "music" and does
            // not take "2" for a disk.
            if (i + 1 >= argc) {
                error = "--scale needs a number";
                return false;
            }
            if (!parseScale(argv[++i], options.scale, error)) return false;
        } else if (arg.rfind("--scale=", 0) == 0) {
            // A match at position 0 makes this a prefix test. The eight characters of the prefix
            // are then skipped, so "--scale=3" hands "3" to the parser.
            if (!parseScale(argv[i] + std::strlen("--scale="), options.scale, error)) return false;
        } else if (arg == "--check") {
            options.check = true;
        } else if (!arg.empty() && arg[0] != '-' && options.disk.empty()) {
            // The first argument without a leading dash names the disk, and a second one is
            // refused by the next branch. An empty argument or a lone "-" ends up as an unknown
            // option. A folder whose name begins with a dash can be given as "./-name".
            options.disk = arg;
        } else if (!arg.empty() && arg[0] != '-') {
            error = "one disk at a time: '" + options.disk + "' and '" + arg + "'";
            return false;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

std::string usageText() {
    return "Usage: glasswing [--scale N] [--reset] [DIR]\n"
           "       glasswing --check [DIR]\n"
           "       glasswing --help | --version\n"
           "\n"
           "Glasswing, a musicdisk in a skinned window. It plays the disk in DIR (a folder with\n"
           "disk.toml, or that file); without DIR, disk/ in the working folder, then disk/ beside\n"
           "the program, then its own six tracks.\n"
           "\n"
           "Options:\n"
           "  --check     check the disk: every problem as disk.toml:LINE, status 2 if any,\n"
           "              then each track's loudness and the gain it will play at\n"
           "  --scale N   draw the window N times as large (1 to 4)\n"
           "  --reset     forget the remembered track and window position\n"
           "  --new-instance  start another even if one is running\n"
           "  -h, --help  show this text\n"
           "  --version   show the version\n"
           "\n"
           "Keys:\n"
           "  Up, Down, wheel   previous or next track\n"
           "  Space             pause or resume\n"
           "  Escape            quit\n"
           "  media keys        play/pause, next, previous, stop\n"
           "  left button       the painted buttons; drag the window anywhere\n"
           "\n"
           "The session is remembered in " +
           platform::configFileInWords(SessionStateTable::fileName) + ".\n";
}

std::string versionText() {
    return std::string("glasswing ") + GLASSWING_VERSION + "\n";
}

int answerCommandLine(int argc, const char* const* argv, Options& options) {
    std::string error;
    if (!parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "glasswing: %s\n%s", error.c_str(), usageText().c_str());
        return CommandLineTable::statusUsage;
    }
    // Help is tested before version, so "--help --version" prints the usage alone.
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return CommandLineTable::statusDone;
    }
    if (options.version) {
        std::fputs(versionText().c_str(), stdout);
        return CommandLineTable::statusDone;
    }
    return -1;
}

} // namespace app
