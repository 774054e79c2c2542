// Modal message boxes without an owner window.
//
// Called through reportInBox (platform/Report.h), which has already written the text to stderr,
// so a failure is never silent where no display can show the dialog. The call returns when the
// user dismisses the box; it may come from any thread (the audio driver reports from its refill
// thread).
// Tests replace the dialog with a sink of their own to see what would have been shown.
#pragma once

#include <functional>
#include <string>

namespace platform {

void messageBox(const char* caption, const char* text);

// Replaces the dialog (not the stderr line) while set; an empty function restores the dialog.
using MessageBoxSink = std::function<void(const std::string& caption, const std::string& text)>;
void setMessageBoxSink(MessageBoxSink sink);

} // namespace platform
