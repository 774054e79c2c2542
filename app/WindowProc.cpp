#include "app/WindowProc.h"

using platform::MessageType;

long windowProc(platform::Window*, const platform::Message& message) {
    switch (message.type) {
    case MessageType::KeyDown:
        if (message.key == platform::keys::escape) platform::Window::postQuitMessage();
        return 0;
    case MessageType::Command:
        if ((message.command & 0xffff) == 100) platform::Window::postQuitMessage();
        return 0;
    case MessageType::Destroy:
        platform::Window::postQuitMessage();
        return 0;
    default:
        return 0;
    }
}
