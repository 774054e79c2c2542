// Reporting what went wrong: the one way the musicdisk tells the user about a failure.
//
// Each report is one line on stderr, "Glasswing: SUBSYSTEM: text", with a subsystem prefix
// (APP, AUDIO, RENDER, PLATFORM) that says where it came from. Where the behaviour calls for a
// dialog, reportInBox also shows the text in a box with the given caption that nobody waits for
// (platform MessageBox: the dialog, or the tests' sink). Text longer than 1023 characters is cut;
// its control characters are shown escaped (ShownText.h), as it often names a path or a disk's words.
// Thread rule: any thread; a line is written whole (one fputs of a finished line).
#pragma once

namespace platform {

// The formats are C99's (%zu included) on every system: gnu_printf, as Windows builds format with
// mingw's own printf rather than the system's older one.
void report(const char* subsystem, const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));
void reportInBox(const char* caption, const char* subsystem, const char* format, ...)
    __attribute__((format(gnu_printf, 3, 4)));

} // namespace platform
