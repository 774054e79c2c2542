/*
 * Keeps the session as lines of text and judges whether a remembered window place can still be
 * used. Loading goes from path to bytes to parseSessionState, which accepts the whole text or
 * nothing; saving hands the text of formatSessionState to platform::replaceFile. The functions
 * that load, save or forget the file do not touch the disk when the path is empty.
 */
#include "app/SessionState.h"

#include "platform/Files.h"
#include "platform/Report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

namespace fs = std::filesystem;

namespace {

bool readInt(std::istringstream& in, int& value) {
    std::string word;
    // At most six characters, so values run from -99999 to 999999 and std::stoi below cannot go
    // out of range.
    if (!(in >> word) || word.empty() || word.size() > 6) return false;
    std::size_t start = word[0] == '-' ? 1 : 0;
    // A lone minus sign would pass the digit loop and make std::stoi throw.
    if (start == word.size()) return false;
    for (std::size_t i = start; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    value = std::stoi(word);
    return true;
}

} // namespace

std::string sessionStatePath(const std::map<std::string, std::string>& environment) {
    const std::string folder = platform::configFolder(environment);
    return folder.empty() ? folder : (fs::path(folder) / SessionStateTable::fileName).string();
}

std::string currentSessionStatePath() {
    std::map<std::string, std::string> environment;
    // Unset variables are left out of the map, so they differ from ones set to an empty value.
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
    // Filled apart from `state`, so a refusal halfway leaves the caller's values untouched.
    SessionState parsed;
    bool sawRow = false;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string key, rest;
        in >> key;
        if (key == "row" && !sawRow) {
            if (!readInt(in, parsed.row) || parsed.row < 0 || parsed.row >= rows) return false;
            sawRow = true;
        } else if (key == "position" && !parsed.hasPosition) {
            if (!readInt(in, parsed.x) || !readInt(in, parsed.y)) return false;
            parsed.hasPosition = true;
        } else {
            // Reached by an unknown key, a blank line and a second `row` or `position`.
            return false;
        }
        if (in >> rest) return false;
    }
    if (!sawRow) return false;
    state = parsed;
    return true;
}

SessionLoad loadSessionState(const std::string& path, int rows, SessionState& state) {
    if (path.empty()) return SessionLoad::Missing;
    std::ifstream in(path, std::ios::binary);
    if (!in) return SessionLoad::Missing;
    // One byte over the limit, so a file that is too large gives itself away: 4097 bytes read fail
    // the size test below.
    std::string text(SessionStateTable::maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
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

void forgetSessionState(const std::string& path) {
    std::error_code error;
    if (!path.empty()) fs::remove(path, error);
}

bool windowOnAScreen(int x, int y, int width, int height, const std::vector<platform::Rect>& screens) {
    for (const platform::Rect& s : screens) {
        // On a screen from 0 to 1920, a window 400 wide at x = -370 shows 30 pixels and fails; at
        // -368 it shows 32 and passes. Beside the screen the difference is zero or negative. Each
        // screen is judged alone, so parts on two screens are not added up.
        int across = std::min(x + width, s.right) - std::max(x, s.left);
        int down = std::min(y + height, s.bottom) - std::max(y, s.top);
        if (across >= SessionStateTable::minVisible && down >= SessionStateTable::minVisible) return true;
    }
    return false;
}

} // namespace app
