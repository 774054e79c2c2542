// Message boxes in the browser: the report's line on the console is the message (a modal alert
// would stop the page's only thread, and the music with it); a sink set by tests sees it first.
// No box is ever up, so there is none to close, and no start of the page shows one.
#include "platform/MessageBox.h"

#include "platform/ShownText.h"

namespace platform {
namespace {

// A box is the page's, wherever it was asked for.
MessageBoxSink sink;

} // namespace

void setMessageBoxSink(MessageBoxSink newSink) {
    sink = std::move(newSink);
}

void messageBox(const char* caption, const char* text) {
    if (sink) sink(shownText(caption), shownText(text, true));
}

void closeMessageBoxes() {}

int answerMessageBoxStart(int, char**) {
    return -1;
}

} // namespace platform
