/*
 * Keeps measured figures in a vector ordered from oldest to newest and mirrors it in a text file
 * with a header line and one line per entry. Loading parses that file strictly and trims it to the
 * entry limit; each remembered figure then updates the vector first and rewrites the whole file
 * from it. Losing the file's folder or the right to write costs only persistence, as look-ups are
 * answered from memory. The same reader serves figures files outside the cache.
 */
#include "loudness/FiguresCache.h"

#include "disk/SmallFile.h"
#include "platform/Files.h"
#include "platform/Report.h"
#include "tables/LoudnessTable.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace loudness {
namespace {

const tables::LoudnessCacheLimits& limits = tables::loudnessCacheLimits;
constexpr std::string_view header = "glasswing loudness figures 1";

bool isKey(std::string_view word) {
    // Stays empty, meaning no key, unless the length fits: 32 digits, or 38 with the six
    // characters of "album-". Capital hex digits are refused, as the keys are written in lower
    // case.
    std::string_view hex = word.substr(0, 0);
    if (word.size() == 38 && word.substr(0, 6) == "album-") hex = word.substr(6);
    if (word.size() == 32) hex = word;
    return !hex.empty() && std::all_of(hex.begin(), hex.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

// A figure as formatFigures writes it: a decimal number that reads back to the same double, or
// -inf for silence.
bool parseNumber(const std::string& word, double& out) {
    char* end = nullptr;
    // strtod reports a range error only through errno and never clears it, so an old value would
    // refuse a good number.
    errno = 0;
    out = std::strtod(word.c_str(), &end);
    // The whole word must be used up, so "1.5x" fails. HUGE_VAL is plus infinity, which is refused
    // while minus infinity passes.
    return !word.empty() && end == word.c_str() + word.size() && errno == 0 && !std::isnan(out) &&
           out != HUGE_VAL && out < 1000.0;
}

bool parseLine(std::string_view line, FiledFigures& entry) {
    std::vector<std::string> words;
    std::size_t at = 0;
    // The <= lets a trailing space yield an empty last word. Two spaces in a row also give an
    // empty word, so a line with stray spaces is refused rather than tidied.
    while (at <= line.size()) {
        std::size_t space = line.find(' ', at);
        if (space == std::string_view::npos) space = line.size();
        words.emplace_back(line.substr(at, space - at));
        at = space + 1;
    }
    if (words.size() != 3 || !isKey(words[0]) || !parseNumber(words[1], entry.figures.integratedLufs) ||
        !parseNumber(words[2], entry.figures.truePeakDb))
        return false;
    entry.key = words[0];
    return true;
}

} // namespace

std::string formatFigures(const std::vector<FiledFigures>& entries) {
    std::string text(header);
    text += "\n";
    for (const FiledFigures& entry : entries) {
        // The longest line fits: a key of 38, two numbers of at most 24 characters in %.17g, two
        // spaces, a newline and the ending NUL make 90.
        char line[96];
        std::snprintf(line, sizeof line, "%s %.17g %.17g\n", entry.key.c_str(), entry.figures.integratedLufs,
                      entry.figures.truePeakDb);
        text += line;
    }
    return text;
}

bool parseFigures(std::string_view text, std::vector<FiledFigures>& entries, std::string& reason) {
    entries.clear();
    // The first round runs even on empty text, so an empty file fails for want of a header. A
    // header alone is valid and gives no entries.
    for (int number = 1; !text.empty() || number == 1; ++number) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            reason = text.empty() ? "it is empty" : "line " + std::to_string(number) + " is cut short";
            return false;
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (number > 1) entries.emplace_back();
        if (number == 1 ? line != header : !parseLine(line, entries.back())) {
            reason = "line " + std::to_string(number) + " is not one of ours";
            entries.clear();
            return false;
        }
    }
    return true;
}

bool readFiguresFile(const std::string& path, std::vector<FiledFigures>& entries, std::string& reason) {
    entries.clear();
    std::error_code error;
    // A file known to be absent is no failure. If the check itself fails, the read below is tried
    // and gives the reason.
    if (!std::filesystem::exists(path, error) && !error) return true;
    std::string text;
    if (!disk::readSmallFile(path, limits.maxFileBytes, text, reason)) return false;
    return parseFigures(text, entries, reason);
}

FiguresCache::FiguresCache(std::string folder) : folder(std::move(folder)) {}

std::string FiguresCache::filePath() const {
    return folder.empty() ? std::string() : (std::filesystem::path(folder) / limits.cacheFileName).string();
}

void FiguresCache::load() {
    if (folder.empty()) return;
    std::string reason;
    if (!readFiguresFile(filePath(), entries, reason)) {
        platform::report("AUDIO", "the loudness cache %s is ignored: %s", filePath().c_str(), reason.c_str());
        // A file cut short leaves the lines before the cut in `entries`, so they are dropped here.
        entries.clear();
    }
    if (entries.size() > limits.maxEntries)
        entries.erase(entries.begin(), entries.end() - static_cast<long>(limits.maxEntries));
}

// The pointer leads into `entries` and holds only until the next load or remember.
const Figures* FiguresCache::find(const std::string& key) const {
    for (const FiledFigures& entry : entries)
        if (entry.key == key) return &entry.figures;
    return nullptr;
}

void FiguresCache::remember(const std::string& key, const Figures& figures) {
    // Removing the old entry first keeps keys unique and moves a refreshed one to the newest end.
    // `figures` must not point into `entries`, as this shifts them.
    std::erase_if(entries, [&](const FiledFigures& entry) { return entry.key == key; });
    entries.push_back({key, figures});
    // One removal is enough: load has trimmed the list and each call adds at most one entry.
    if (entries.size() > limits.maxEntries) entries.erase(entries.begin());
    // After one failed write the file is not tried again in this run, which also keeps the report
    // to a single line.
    if (folder.empty() || writeFailed) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string reason = error.message();
    if (!error && platform::replaceFile(filePath(), formatFigures(entries), reason)) return;
    writeFailed = true;
    platform::report("AUDIO",
                     "the loudness cache %s cannot be written: %s; tracks are measured again next time",
                     filePath().c_str(), reason.c_str());
}

} // namespace loudness
