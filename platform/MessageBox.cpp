// What every system's message boxes share: the tests' sink, and showing each box once per run.
#include "platform/MessageBox.h"

#include <mutex>
#include <set>
#include <utility>

namespace platform {
namespace {

// A box is the process's: each shown once a run, wherever it was asked for.
std::mutex boxMutex;
MessageBoxSink sink;
std::set<std::pair<std::string, std::string>> shown;

} // namespace

void setMessageBoxSink(MessageBoxSink newSink) {
    std::lock_guard lock(boxMutex);
    sink = std::move(newSink);
}

void messageBox(const char* caption, const char* text) {
    std::lock_guard lock(boxMutex);
    if (sink) {
        sink(caption, text);
        return;
    }
    if (shown.emplace(caption, text).second) showBoxAside(caption, text);
}

void closeMessageBoxes() {
    closeBoxesAside();
}

} // namespace platform
