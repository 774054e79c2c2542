/*
 * Walks UTF-8 texts one code point at a time through render::nextCodePoint and words what is wrong
 * with them. Each loop relies on that call to move its position on. The two checks return an empty
 * string when they find nothing, so a caller can test the result and join it to a sentence of its
 * own.
 */
#include "disk/DiskText.h"

#include "font/FontCharacters.h"
#include "font/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace disk {
namespace {

// At least four hex digits, more when needed: U+0009, U+00E4, U+1F3B5.
std::string codePoint(char32_t code) {
    char point[16];
    std::snprintf(point, sizeof point, "U+%04X", static_cast<unsigned>(code));
    return point;
}

bool printable(char32_t code) {
    return code >= 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0);
}

std::string quoted(std::string_view text, std::size_t begin, std::size_t end, char32_t code) {
    return printable(code)
               ? "'" + std::string(text.substr(begin, end - begin)) + "' (" + codePoint(code) + ")"
               : codePoint(code);
}

} // namespace

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) render::nextCodePoint(text, at);
    return count;
}

// A text with ä twice and one tab, neither of them in the font, gives: the font has no "ä"
// (U+00E4, U+0009). With the tab alone it is: the font has no U+0009.
std::string fontProblem(std::string_view text, const render::Font& font) {
    std::vector<char32_t> missing;
    std::string shown, points;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t begin = at;
        const char32_t code = render::nextCodePoint(text, at);
        if (render::fontShows(code, font) || std::find(missing.begin(), missing.end(), code) != missing.end())
            continue;
        missing.push_back(code);
        // A control character is named by its code point alone.
        if (printable(code))
            shown += (shown.empty() ? "\"" : ", \"") + std::string(text.substr(begin, at - begin)) + "\"";
        points += (points.empty() ? "" : ", ") + codePoint(code);
    }
    if (missing.empty()) return {};
    return "the font has no " + (shown.empty() ? points : shown + " (" + points + ")");
}

// Stops at the first one; a tab or a line break counts as well.
std::string controlProblem(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code = render::nextCodePoint(text, at);
        if (!printable(code)) return "a control character (" + quoted(text, at, at, code) + ")";
    }
    return {};
}

} // namespace disk
