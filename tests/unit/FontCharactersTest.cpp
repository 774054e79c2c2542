#include "font/FontCharacters.h"

#include "font/Utf8.h"

#include <gtest/gtest.h>
#include <string_view>

// Every character of ASCII from the space to `~` is shown (lower case as narrow capitals), and
// the controls are not.
TEST(FontCharactersTest, ShowsAllOfAsciiButTheControls) {
    for (char32_t c = 0; c < 0x100; ++c) {
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        if (c < 0x80 || control) {
            EXPECT_EQ(render::fontShows(c), !control) << "code " << static_cast<unsigned>(c);
        }
    }
}

// The letters of Europe's languages and the marks people type are shown; what lies beyond Latin
// Extended-A, besides the marks, is not.
TEST(FontCharactersTest, ShowsTheLettersOfLatinOneAndExtendedAAndTheMarks) {
    const std::string_view shown =
        "\u00c0\u00c1\u00c2\u00c3\u00c4\u00c5\u00c6\u00c7\u00c8\u00c9\u00ca\u00cb\u00cc"
        "\u00cd\u00ce\u00cf\u00d0\u00d1\u00d2\u00d3\u00d4\u00d5\u00d6\u00d8\u00d9\u00da"
        "\u00db\u00dc\u00dd\u00de\u00df\u00e0\u00e4\u00e5\u00e6\u00e7\u00e9\u00f0\u00f1"
        "\u00f6\u00f8\u00fc\u00fe\u00ff\u0104\u0105\u0106\u0107\u0118\u0119\u0141\u0142"
        "\u0143\u0144\u015a\u015b\u0179\u017a\u017b\u017c\u0160\u0161\u017d\u017e\u0152"
        "\u0153\u0178\u0150\u0151\u0170\u0171\u011e\u011f\u0130\u0131\u015e\u015f\u2018"
        "\u2019\u201c\u201d\u2013\u2014\u00a0";
    for (std::size_t at = 0; at < shown.size();) {
        const char32_t c = render::nextCodePoint(shown, at);
        EXPECT_TRUE(render::fontShows(c)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    for (char32_t c :
         {char32_t{0x180}, char32_t{0x3A9}, char32_t{0x20AC}, char32_t{0x2026}, char32_t{0x1F600}})
        EXPECT_FALSE(render::fontShows(c)) << "U+" << std::hex << static_cast<unsigned>(c);
}
