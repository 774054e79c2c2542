// A guard in front of toml++ 3.3.0, the version Debian 12 ships: its test of whether a character
// is whitespace has holes for U+00A1 to U+0499, for a stretch around U+3000 and one near U+FEFF
// (Latin letters with accents, Greek, Cyrillic, kana), where it reaches __builtin_unreachable: undefined
// behaviour, met by a manifest with "É" after a line-ending backslash or outside quotes.
// The manifest is handed to toml++ with no such character left: inside "..." strings each
// becomes its \uXXXX escape (the same text once parsed), inside comments a '?', and one in a
// '...' string or outside any string is a problem told at its line.
// It also keeps toml++'s recursion bounded: a dotted key or a table header of more parts than
// tables::manifestNesting allows, or lists and tables nested deeper, is a problem told at its
// line before the parser (which would overflow the stack on one of 100,000 parts) sees it.
#pragma once

#include <string>
#include <string_view>

namespace disk {

// Whether toml++ 3.3.0 must never see `code` (as its whitespace table computes it).
bool tomlCannotClassify(char32_t code);

// `text` rewritten so that no such character is left; false with the line and reason when one
// cannot be rewritten, or when the text nests too deep.
bool shieldForToml(std::string_view text, std::string& shielded, int& line, std::string& reason);

} // namespace disk
