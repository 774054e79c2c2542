#include "disk/DiskText.h"

#include "font/FontCharacters.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace disk {
namespace {

bool continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point that begins at `at`, moving `at` past it (a stray byte counts as one).
std::uint32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    std::uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra && at < text.size() && continuation(static_cast<unsigned char>(text[at])); ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    return code;
}

std::string quoted(std::string_view text, std::size_t begin, std::size_t end, std::uint32_t code) {
    char point[16];
    std::snprintf(point, sizeof point, "U+%04X", static_cast<unsigned>(code));
    const bool printable = code >= 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0);
    return printable ? "'" + std::string(text.substr(begin, end - begin)) + "' (" + point + ")" : point;
}

// The characters besides letters, digits and the space that the font shows, as the font says.
std::string fontPunctuation() {
    std::string marks;
    for (int c = '!'; c < 0x7F; ++c)
        if (render::fontShows(static_cast<unsigned char>(c)) && std::isalnum(c) == 0)
            marks += static_cast<char>(c);
    return marks;
}

} // namespace

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) nextCodePoint(text, at);
    return count;
}

std::string fontProblem(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t begin = at;
        const std::uint32_t code = nextCodePoint(text, at);
        if (code < 0x80 && render::fontShows(static_cast<unsigned char>(code))) continue;
        return quoted(text, begin, at, code) + " is not in the bitmap font, which has letters (lower case " +
               "as small capitals), digits, the space and " + fontPunctuation();
    }
    return {};
}

std::string controlProblem(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::uint32_t code = nextCodePoint(text, at);
        if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0))
            return "a control character (" + quoted(text, at, at, code) + ")";
    }
    return {};
}

} // namespace disk
