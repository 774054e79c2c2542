// Reading UTF-8 texts one code point at a time, as the text layout and the manifest's checks
// count and draw them. A byte that begins no well-formed sequence counts as a code point of its
// own (its value), so a damaged text still moves on one character a byte.
// Thread rule: any thread; no state.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace render {

// The code point that begins at `at`, moving `at` past it.
char32_t nextCodePoint(std::string_view text, std::size_t& at);

// Where each code point of `text` begins, in order.
void codePointStarts(std::string_view text, std::vector<std::size_t>& starts);

} // namespace render
