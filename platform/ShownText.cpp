/*
 * Walks the text from front to back: sequenceAt measures and decodes what starts at each position,
 * and shownText then copies it whole or writes an escape in its place.
 */
#include "platform/ShownText.h"

#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

// The length of the well-formed UTF-8 sequence at `at` and its code point, or 0 when the byte
// there begins none (a stray continuation byte, a raw C1 byte, a cut or overlong sequence).
std::size_t sequenceAt(std::string_view text, std::size_t at, std::uint32_t& code) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    const std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || (lead >= 0xE0 && length == 2) || at + length > text.size()) return 0;
    // The shift keeps the lead byte's payload bits: for C2 9B, 0xC2 & 0x1F is 2, and the loop
    // makes (2 << 6) | 0x1B = 0x9B.
    code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length, so an overlong form is refused: E0 80 80 decodes to 0, below 0x800.
    constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0;
    return length;
}

bool turnsText(std::uint32_t code) {
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

void appendEscape(std::string& out, const char* format, unsigned value) {
    char escape[12];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

} // namespace

std::string shownText(std::string_view text, bool keepNewlines) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::uint32_t code = 0;
        const std::size_t length = sequenceAt(text, at, code);
        if (length == 0) {
            // Steps one byte only, so the next byte gets its own try: E2 82 41 becomes
            // "\xe2\x82A".
            appendEscape(out, "\\x%02x", static_cast<unsigned char>(text[at++]));
            continue;
        }
        // keepNewlines spares the newline alone; tab and carriage return are still escaped.
        if ((code < 0x20 && !(keepNewlines && code == '\n')) || code == 0x7F)
            appendEscape(out, "\\x%02x", code);
        else if ((code >= 0x80 && code < 0xA0) || turnsText(code))
            appendEscape(out, "\\u%04x", code);
        else
            out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

} // namespace platform
