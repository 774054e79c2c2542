#include "platform/MessageBox.h"

#include <SDL.h>
#include <mutex>

namespace platform {
namespace {

std::mutex sinkMutex;
MessageBoxSink sink;

} // namespace

void setMessageBoxSink(MessageBoxSink newSink) {
    std::lock_guard lock(sinkMutex);
    sink = std::move(newSink);
}

void messageBox(const char* caption, const char* text) {
    {
        std::lock_guard lock(sinkMutex);
        if (sink) {
            sink(caption, text);
            return;
        }
    }
    // Without a display SDL cannot show the box; the stderr line of the report stands alone.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

} // namespace platform
