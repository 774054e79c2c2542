#include "font/FontCharacters.h"

#include <gtest/gtest.h>

// The font has glyphs from '!' to '_', and the layout draws codes above 'Z' with the glyph 32
// lower: lower case as narrow capitals, but `[` to `_` and `{` to `~` as other characters'
// glyphs, so those are not shown; nor are controls and bytes beyond ASCII.
TEST(FontCharactersTest, ShowsTheSpaceCapitalsDigitsPunctuationAndLowerCase) {
    for (int c = 0; c < 256; ++c) {
        const bool expected = c == ' ' || (c >= '!' && c <= 'Z') || (c >= 'a' && c <= 'z');
        EXPECT_EQ(render::fontShows(static_cast<unsigned char>(c)), expected) << "code " << c;
    }
}
