// Reading UTF-8 texts one code point at a time, as the text layout and the manifest's checks
// count and draw them. A damaged sequence (a stray continuation byte, a lead byte cut short) still
// counts as one code point, so any text moves on and ends; a manifest's texts are well-formed
// (the TOML reader checks them).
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
