#include "platform/Report.h"

#include "platform/MessageBox.h"
#include "platform/ShownText.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace platform {
namespace {

// Formats the text and writes the line, its control characters escaped (the text names paths
// and a disk's words); the formatted text stays in `text` for a box.
void writeLine(char (&text)[1024], const char* subsystem, const char* format, va_list arguments) {
    std::vsnprintf(text, sizeof text, format, arguments);
    const std::string line = "Glasswing: " + std::string(subsystem) + ": " + shownText(text) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

} // namespace

void report(const char* subsystem, const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    writeLine(text, subsystem, format, arguments);
    va_end(arguments);
}

void reportInBox(const char* caption, const char* subsystem, const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    writeLine(text, subsystem, format, arguments);
    va_end(arguments);
    messageBox(caption, text);
}

} // namespace platform
