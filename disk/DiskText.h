// The checks on a manifest's texts: how many characters a text has, whether the bitmap font shows
// all of them, and whether a text meant for the system (the window title, the artist) is free of
// control characters. Texts are UTF-8, as TOML's are; a character is a code point.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace disk {

std::size_t characterCount(std::string_view text);

// Why the bitmap font cannot draw `text` (its first character that the font lacks, quoted with
// its code point), or empty when it can.
std::string fontProblem(std::string_view text);

// Why `text` cannot stand in a window title or a player's metadata (a control character), or
// empty.
std::string controlProblem(std::string_view text);

} // namespace disk
