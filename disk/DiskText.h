// The checks on a manifest's texts: how many characters a text has, whether a font shows all of
// them, and whether a text meant for the system (the window title, the artist) is free of
// control characters. Texts are UTF-8, as TOML's are; a character is a code point.
#pragma once

#include "font/Font.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace disk {

std::size_t characterCount(std::string_view text);

// Which characters of `text` the font cannot draw, every one once in the order they come,
// quoted with their code points ("the font has no \"ä\", \"Ł\" (U+00E4, U+0141)"), or empty
// when it draws them all.
std::string fontProblem(std::string_view text, const render::Font& font = render::builtInFont());

// Why `text` cannot stand in a window title or a player's metadata (a control character), or
// empty.
std::string controlProblem(std::string_view text);

} // namespace disk
