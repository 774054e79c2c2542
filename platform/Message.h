// The messages the window procedure handles, translated from the window system's events.
//
// Key codes keep the virtual-key numbers the input table is written in (Escape 27, Space 32,
// Up 38, Down 40); any other key arrives with its own non-zero code and does nothing. The wheel
// carries its distance in units of 120 per notch, positive when rolled away from the user.
#pragma once

#include <string>

namespace platform {

// What a media key or the session bus asks for; carried in a Media message's command.
enum class MediaAction { Next = 1, Previous, Play, Pause, PlayPause, Stop, Raise, Quit };

enum class MessageType {
    KeyDown,        // key, repeat
    Wheel,          // wheelDistance
    LeftButtonDown, // x, y: where the button went down, in screen pixels from the window corner
    LeftButtonUp,
    Destroy, // the window is being closed (window manager, Alt+F4)
    Quit,    // posted by postQuitMessage; ends the message loop
    Media,   // command: a platform::MediaAction, from a media key or the session bus
    Drop,    // path: a file or folder dropped onto the window, in UTF-8
    Other,   // anything else: default processing
};

namespace keys {
inline constexpr int escape = 27;
inline constexpr int space = 32;
inline constexpr int up = 38;
inline constexpr int down = 40;
} // namespace keys

struct Message {
    MessageType type = MessageType::Other;
    int key = 0;
    bool repeat = false;
    int wheelDistance = 0;
    int command = 0;
    int x = 0, y = 0;
    std::string path;
};

} // namespace platform
