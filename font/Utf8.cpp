/*
 * Decodes UTF-8 by sizing each sequence from its lead byte, and finds code point starts by running
 * that same decoder over the text.
 */
#include "font/Utf8.h"

namespace render {
namespace {

bool continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

// `at` must be below the text's size, since the lead byte is read unchecked.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // With two extra bytes the mask is 0x3F >> 2 = 0x0F, the payload bits of a three-byte lead.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra && at < text.size() && continuation(static_cast<unsigned char>(text[at])); ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    return code;
}

void codePointStarts(std::string_view text, std::vector<std::size_t>& starts) {
    starts.clear();
    for (std::size_t at = 0; at < text.size(); nextCodePoint(text, at)) starts.push_back(at);
}

} // namespace render
