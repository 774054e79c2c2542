// Text from a disk or a path as stderr and the boxes show it: every control character and
// bidirectional override escaped, the rest (accents, other scripts) kept, and the problems of a
// manifest told so.
#include "platform/ShownText.h"
#include "disk/Disk.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownTextTest, ControlCharactersAndOverridesAreEscaped) {
    struct Case {
        const char* name;
        std::string text, shown;
    };
    const Case cases[] = {
        {"plain", "Borrowed Tunes/intro.it", "Borrowed Tunes/intro.it"},
        {"accents and kana", "Caf\xC3\xA9 \xE3\x81\x8B", "Caf\xC3\xA9 \xE3\x81\x8B"},
        {"escape", "a\x1b[2Jb", "a\\x1b[2Jb"},
        {"osc 52", "\x1b]52;c;SGk=\x07", "\\x1b]52;c;SGk=\\x07"},
        {"newline and tab", "a\nb\tc", "a\\x0ab\\x09c"},
        {"carriage return", "safe\rforged", "safe\\x0dforged"},
        {"delete", "a\x7f", "a\\x7f"},
        {"C1 as UTF-8",
         "a\xC2\x9B"
         "31m",
         "a\\u009b31m"},
        {"raw C1 byte",
         "a\x9b"
         "31m",
         "a\\x9b31m"},
        {"stray and cut bytes", "\xFF\xE3\x81", "\\xff\\xe3\\x81"},
        {"overlong", "\xC0\x9B", "\\xc0\\x9b"},
        {"right-to-left override",
         "gpj.\xE2\x80\xAE"
         "exe",
         "gpj.\\u202e"
         "exe"},
        {"left-to-right embedding", "\xE2\x80\xAA", "\\u202a"},
        {"isolates", "\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069"},
        {"neighbours kept", "\xE2\x80\xA9\xE2\x81\xAA", "\xE2\x80\xA9\xE2\x81\xAA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::shownText(c.text), c.shown) << c.name;
        EXPECT_EQ(platform::shownText(c.shown), c.shown) << c.name << ", escaped twice";
    }
    EXPECT_EQ(platform::shownText("one\ntwo\x1b", true), "one\ntwo\\x1b");
}

TEST(ShownTextTest, AProblemIsToldWithItsTextEscaped) {
    EXPECT_EQ(disk::describe({3, "unknown key 'a\x1b[31m'"}), "disk.toml:3: unknown key 'a\\x1b[31m'");
}

} // namespace
