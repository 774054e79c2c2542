// Message boxes without an owner window, shown without waiting for them.
//
// Called through reportInBox (platform/Report.h), which has already written the text to stderr,
// so a failure is never silent where no display can show the dialog. The call returns at once,
// from any thread: the box is up beside the caller (on Linux in a process of its own, this same
// executable started to show the one box; on Windows on a thread of its own) and is dismissed
// there, so no box ever holds the message loop, the track switcher or a refill thread. A box with
// the caption and text of one shown before in this run is not shown again, and at most one box is
// up at a time: one asked for while another is up is not shown (its text is on stderr already, as
// every box's is), so a storm of problems never floods the desktop with boxes. The caption and
// text are shown with their control characters escaped (ShownText.h), newlines kept.
// closeMessageBoxes takes down every box still up; the program calls it as it quits, and a box's
// process also ends by itself soon after the program has gone, however it went.
// Tests replace the dialog with a sink of their own to see what would have been shown.
#pragma once

#include <functional>
#include <string>

namespace platform {

void messageBox(const char* caption, const char* text);
void closeMessageBoxes();

// For the process started to show a box: shows it, waits until it is dismissed (or the program
// that asked for it has gone) and gives the exit status; -1 when this start is not one of those.
int answerMessageBoxStart(int argc, char** argv);

// Replaces the dialog (not the stderr line) while set; an empty function restores the dialog.
using MessageBoxSink = std::function<void(const std::string& caption, const std::string& text)>;
void setMessageBoxSink(MessageBoxSink sink);

// The back end's part: puts the box up without waiting for it, tells whether one it put up is
// still up, and takes every such box down.
void showBoxAside(const std::string& caption, const std::string& text);
bool boxAsideUp();
void closeBoxesAside();

} // namespace platform
