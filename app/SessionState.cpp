/*
 * Turns the selected row and the window position into a few lines of text and back, and carries
 * that text to and from disk. Loading reads a bounded amount, parses it into a scratch value and
 * hands that over only when every line has passed, so the caller's state changes on Loaded alone.
 * An empty path stands for no known folder: nothing is loaded, saved or removed, and nothing is
 * reported. The window test at the end is plain arithmetic and touches no file.
 */
#include "app/SessionState.h"

#include "platform/Files.h"
#include "platform/Report.h"
#include "tables/WindowTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace app {

namespace fs = std::filesystem;

namespace {

// The limit of six characters keeps std::stoi from overflowing: the range is -99999 to 999999. A
// plus sign, a point or a lone minus is refused, and `value` is then left alone.
bool readInt(std::istringstream& in, int& value) {
    std::string word;
    if (!(in >> word) || word.empty() || word.size() > 6) return false;
    std::size_t start = word[0] == '-' ? 1 : 0;
    if (start == word.size()) return false;
    for (std::size_t i = start; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    value = std::stoi(word);
    return true;
}

} // namespace

std::string sessionStatePath(const std::map<std::string, std::string>& environment) {
    const std::string folder = platform::configFolder(environment);
    // An empty folder stays empty; joined with the file name it would become a path in the current
    // directory.
    return folder.empty() ? folder : (fs::path(folder) / SessionStateTable::fileName).string();
}

std::string currentSessionStatePath() {
    std::map<std::string, std::string> environment;
    for (const std::string& name : platform::configVariables())
        if (const char* value = std::getenv(name.c_str())) environment[name] = value;
    return sessionStatePath(environment);
}

std::string formatSessionState(const SessionState& state) {
    std::ostringstream out;
    out << SessionStateTable::header << "\nrow " << state.row << "\n";
    if (state.hasPosition) out << "position " << state.x << " " << state.y << "\n";
    return out.str();
}

bool parseSessionState(const std::string& text, int rows, SessionState& state) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != SessionStateTable::header) return false;
    SessionState parsed;
    bool sawRow = false;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string key, rest;
        in >> key;
        // The two lines may come in either order, but once each: a repeat, a blank line or an
        // unknown key falls to the last branch and refuses the whole file.
        if (key == "row" && !sawRow) {
            if (!readInt(in, parsed.row) || parsed.row < 0 || parsed.row >= rows) return false;
            sawRow = true;
        } else if (key == "position" && !parsed.hasPosition) {
            if (!readInt(in, parsed.x) || !readInt(in, parsed.y)) return false;
            parsed.hasPosition = true;
        } else {
            return false;
        }
        if (in >> rest) return false;
    }
    if (!sawRow) return false;
    state = parsed;
    return true;
}

SessionLoad loadSessionState(const std::string& path, int rows, SessionState& state) {
    std::error_code error;
    // Only a file known to be absent counts as Missing. When the status itself fails, say for lack
    // of permission, the open below is left to give the reason.
    if (path.empty() || fs::status(path, error).type() == fs::file_type::not_found)
        return SessionLoad::Missing;
    std::string reason;
    std::FILE* in = platform::openRegularFile(path.c_str(), reason);
    if (in == nullptr) {
        platform::report("APP", "cannot read %s: %s; starting afresh and leaving it as it is", path.c_str(),
                         reason.c_str());
        return SessionLoad::Unreadable;
    }
    // One byte above the limit tells too long from just fitting: 4096 bytes are parsed, while a
    // 5000-byte file yields 4097 and counts as damaged.
    std::string text(SessionStateTable::maxBytes + 1, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), in));
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) {
        platform::report("APP", "cannot read %s; starting afresh and leaving it as it is", path.c_str());
        return SessionLoad::Unreadable;
    }
    if (text.size() <= SessionStateTable::maxBytes && parseSessionState(text, rows, state))
        return SessionLoad::Loaded;
    platform::report("APP", "ignoring %s: not a state file of this version", path.c_str());
    return SessionLoad::Damaged;
}

bool saveSessionState(const std::string& path, const SessionState& state) {
    if (path.empty()) return false;
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    std::string reason;
    if (platform::replaceFile(path, formatSessionState(state), reason)) return true;
    platform::report("APP", "cannot save the session in %s: %s", path.c_str(), reason.c_str());
    return false;
}

bool forgetSessionState(const std::string& path) {
    std::error_code error;
    // fs::remove gives false without an error when nothing was there, which counts as forgotten
    // too.
    if (path.empty() || fs::remove(path, error) || !error) return true;
    platform::report("APP", "cannot forget the session: %s stays (%s)", path.c_str(),
                     error.message().c_str());
    return false;
}

bool windowShowsOnAScreen(int x, int y, int scale, const std::vector<OpaqueRun>& opaque,
                          const std::vector<platform::Rect>& screens) {
    long total = 0;
    for (const OpaqueRun& run : opaque) total += run.right - run.left;
    for (const platform::Rect& s : screens) {
        // A window pixel counts where its top-left screen pixel lies on the screen.
        auto firstOn = [scale](int from, int edge) {
            // Rounds up to the first pixel that starts on the screen: from -5 to edge 0 at scale 2
            // gives 3, as pixel 2 starts at -1 and pixel 3 at 1.
            return from >= edge ? 0 : (edge - from + scale - 1) / scale;
        };
        const int firstColumn = firstOn(x, s.left), endColumn = (s.right - x + scale - 1) / scale;
        const int firstRow = firstOn(y, s.top), endRow = (s.bottom - y + scale - 1) / scale;
        // Counted afresh for each screen: parts shown on two screens do not add up.
        long shown = 0;
        for (const OpaqueRun& run : opaque)
            if (run.y >= firstRow && run.y < endRow)
                shown += std::max(0, std::min(run.right, endColumn) - std::max(run.left, firstColumn));
        // The share is compared by cross-multiplying; without the first test a window with no
        // opaque pixel would pass as 0 >= 0.
        if (total > 0 &&
            shown * tables::placeShowsAtLeast.denominator >= total * tables::placeShowsAtLeast.numerator)
            return true;
    }
    return false;
}

} // namespace app
