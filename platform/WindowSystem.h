// What the window's system back ends share with its common part. Internal to platform/.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Rect;
struct SDL_Surface;

namespace platform {

// Starts SDL's video and events once the back end has given its hints, and refuses SDL's
// invisible stand-ins (offscreen, dummy), which would otherwise report success; `display` names
// the display in the reason.
bool startEvents(const char* display, std::string& reason);

// For the back end whose display connection is lost: says so, runs the handler onDisplayLost
// gave and ends the process.
[[noreturn]] void leaveLostDisplay();

// Whether the window's 32-bit pixels can be shown on a screen whose surface is `screen`: any
// true-colour format of 15 bits or more (SDL converts at present time); else false, with the
// reason.
bool canShowWindowPixels(const SDL_Surface* screen, std::string& reason);

// Puts the rectangles (screen pixels) of the window's SDL surface on the screen without waiting
// for the display server; false, having sent nothing, where the back end has no such way (the
// caller then updates through SDL).
bool putSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count);

// Screen rows of the window's size (`width` x `height` screen pixels, XRGB or premultiplied
// ARGB as the window's surface, `pitch` pixels apart) that the display server reads in place,
// safe to write now; nullptr where the back end has none (the caller then goes through SDL's
// surface).
std::uint32_t* sharedScreenRows(SDL_Window* window, int width, int height, int& pitch);
// Shows the rectangles (screen pixels) of the shared rows on the window without waiting.
void putSharedRects(SDL_Window* window, const SDL_Rect* rects, int count);

// Waits up to `timeoutMs` until the display connection has something to read or a signal comes;
// false, without waiting, where the back end cannot wait on the connection itself (the caller
// then waits through SDL).
bool waitForDisplay(SDL_Window* window, int timeoutMs);

} // namespace platform
