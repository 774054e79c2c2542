// The small services of the null back end, each as a system without them has it: no signals to
// catch, no thread priorities to raise or lower, no second process to show a box in (a box's
// text goes to stderr with its caption), and a start that is never a box's.
// Thread rule: any thread.
#include "platform/AudioThread.h"
#include "platform/MessageBox.h"
#include "platform/Report.h"
#include "platform/Signals.h"
#include "platform/ThreadPriority.h"

namespace platform {

void catchQuitSignals() {}

bool quitSignalled() {
    return false;
}

void raiseAudioThread() {}

void raiseRefillThread() {}

void lowerBackgroundThread() {}

int answerMessageBoxStart(int, char**) {
    return -1;
}

void showBoxAside(const std::string& caption, const std::string& text) {
    report("BOX", "%s: %s", caption.c_str(), text.c_str());
}

void closeBoxesAside() {}

bool boxAsideUp() {
    return false;
}

} // namespace platform
