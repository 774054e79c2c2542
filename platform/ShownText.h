// Text from outside the program (a disk's manifest, a file's name, a path) made safe to show on
// a terminal or in a box: every control character (C0, DEL, and C1 whether written as UTF-8 or
// as a raw byte) becomes a visible escape such as "\x1b" or "\u009b", and so does each of the
// bidirectional overrides and isolates (U+202A to U+202E, U+2066 to U+2069), which would turn
// the rest of a line around. A byte that is not UTF-8 becomes "\xNN". Everything else, accented
// letters and other scripts included, is kept as it is; text without such characters comes back
// unchanged, so a text escaped once is not changed by a second escaping.
// Thread rule: any thread; no state.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` with its control characters escaped; newlines kept with `keepNewlines` (a box's text
// of several lines), escaped otherwise (one line of stderr stays one line).
std::string shownText(std::string_view text, bool keepNewlines = false);

} // namespace platform
