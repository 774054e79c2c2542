// What every system's message boxes share: the tests' sink, showing each box once per run and
// one at a time, its text escaped.
#include "platform/MessageBox.h"

#include "platform/ShownText.h"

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
    std::pair<std::string, std::string> box{shownText(caption), shownText(text, true)};
    std::lock_guard lock(boxMutex);
    if (sink) {
        sink(box.first, box.second);
        return;
    }
    if (boxAsideUp() || shown.count(box) != 0) return;
    showBoxAside(box.first, box.second);
    shown.insert(std::move(box));
}

void closeMessageBoxes() {
    closeBoxesAside();
}

} // namespace platform
