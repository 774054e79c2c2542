#include "disk/TomlShield.h"

#include "tables/DiskTable.h"

#include <cstdint>
#include <cstdio>

namespace disk {
namespace {

enum class Place { outside, comment, basic, basicMulti, literal, literalMulti };

// The UTF-8 sequence at `at` as a code point; false (moving on by one byte) when it is malformed.
bool decodeUtf8(std::string_view text, std::size_t& at, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead >= 0x80 && extra == 0) {
        ++at;
        return false;
    }
    code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if (at + i >= text.size() || (static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            ++at;
            return false;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return true;
}

bool startsAt(std::string_view text, std::size_t at, std::string_view mark) {
    return text.substr(at, mark.size()) == mark;
}

// Moves through the ASCII byte at `at`, which may open or close a string or comment.
Place step(std::string_view text, std::size_t& at, Place place, std::string& out) {
    const char c = text[at];
    auto take = [&](std::size_t n) {
        out.append(text.substr(at, n));
        at += n;
    };
    switch (place) {
    case Place::outside:
        if (c == '#') return take(1), Place::comment;
        if (startsAt(text, at, "\"\"\"")) return take(3), Place::basicMulti;
        if (startsAt(text, at, "'''")) return take(3), Place::literalMulti;
        if (c == '"') return take(1), Place::basic;
        if (c == '\'') return take(1), Place::literal;
        break;
    case Place::comment:
        if (c == '\n') return take(1), Place::outside;
        break;
    case Place::basic:
    case Place::basicMulti:
        if (c == '\\' && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) < 0x80)
            return take(2), place;
        if (place == Place::basicMulti && startsAt(text, at, "\"\"\"")) return take(3), Place::outside;
        if (place == Place::basic && (c == '"' || c == '\n')) return take(1), Place::outside;
        break;
    case Place::literal:
        if (c == '\'' || c == '\n') return take(1), Place::outside;
        break;
    case Place::literalMulti:
        if (startsAt(text, at, "'''")) return take(3), Place::outside;
        break;
    }
    take(1);
    return place;
}

// How deep the text outside strings nests: the dots of the key (or number) being read, and the
// brackets and braces open. A key's quoted parts are strings, read between its dots.
class Nesting {
  public:
    // Takes the ASCII byte `c` met outside any string; false with the reason when it nests too deep.
    bool take(char c, std::string& reason) {
        const tables::ManifestNesting& limits = tables::manifestNesting;
        if (c == '.') {
            if (++dots < limits.keyParts) return true;
            reason = "a key of more than " + std::to_string(limits.keyParts) +
                     " parts; a disk's keys have one or two (\"title\", \"tracks\")";
            return false;
        }
        if (!inKey(c)) dots = 0;
        if (c == '[' || c == '{') {
            if (++depth <= limits.depth) return true;
            reason = "lists and tables nested more than " + std::to_string(limits.depth) +
                     " deep; a disk's values nest two deep";
            return false;
        }
        if ((c == ']' || c == '}') && depth > 0) --depth;
        return true;
    }

  private:
    int dots = 0, depth = 0;

    static bool inKey(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == ' ' || c == '\t' || c == '"' || c == '\'';
    }
};

} // namespace

bool tomlCannotClassify(char32_t code) {
    // toml++'s generated table: code points U+00A0 to U+FEFF fall into blocks of 0x3FA; a block
    // whose bit is set holds no whitespace, blocks 5 and 7 have cases of their own, and the
    // others (0, 11 and 63) have none.
    constexpr std::uint64_t noWhitespace = 0x7FFFFFFFFFFFF75Eull;
    if (code < 0xA0 || code > 0xFEFF || code == 0xA0 || code == 0x3000 || code == 0xFEFF) return false;
    const char32_t block = (code - 0xA0) / 0x3FA;
    return ((noWhitespace >> block) & 1) == 0 && block != 5 && block != 7;
}

bool shieldForToml(std::string_view text, std::string& shielded, int& line, std::string& reason) {
    shielded.clear();
    line = 1;
    Place place = Place::outside;
    Nesting nesting;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\n') ++line;
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            if (place == Place::outside && !nesting.take(text[at], reason)) return false;
            place = step(text, at, place, shielded);
            continue;
        }
        const std::size_t begin = at;
        char32_t code = 0;
        if (!decodeUtf8(text, at, code) || !tomlCannotClassify(code)) {
            shielded.append(text.substr(begin, at - begin));
            continue;
        }
        const std::string character(text.substr(begin, at - begin));
        if (place == Place::basic || place == Place::basicMulti) {
            char escape[16];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(code));
            shielded += escape;
        } else if (place == Place::comment) {
            shielded += '?';
        } else {
            reason = place == Place::outside
                         ? "not valid TOML: '" + character + "' outside quotes"
                         : "'" + character + "' in a '...' text: write that text in \"...\"";
            return false;
        }
    }
    return true;
}

} // namespace disk
