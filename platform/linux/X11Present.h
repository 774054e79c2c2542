// The frame's rectangles of the window sent to the X server without a round trip.
//
// SDL's own update ends every call with XSync, a round trip that puts the user-interface thread
// to sleep until the server has answered, once a frame. Two ways round it, best first:
// - Shared memory (MIT-SHM): the frame is written into an image the server reads in place, and
//   only a small request goes over the socket. The server answers each put with a completion
//   event; the image is written again only once that answer has come, which it has long before
//   the next frame (the wait is a fallback, not a step of every frame).
// - Where the server cannot share memory (a remote display, no MIT-SHM): SDL's window surface,
//   when it is an XImage of the window's visual, is put with XPutImage (Xlib copies the pixels
//   into its request at once, so the surface may change right after) and flushed.
// Thread rule: user-interface thread only. Limits: X11 windows of depth 24 or 32 with 32 bits a
// pixel, red, green and blue at bits 16, 8 and 0; anywhere else both decline and the caller
// updates through SDL. Internal to platform/.
#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_Rect;

namespace platform::x11 {

// The rows of a shared image of the window's size (screen pixels), `pitch` pixels apart, safe
// to write now; nullptr where the server does not share memory with us.
std::uint32_t* sharedRows(SDL_Window* window, int width, int height, int& pitch);

// Puts the rectangles (screen pixels) of the shared image on the window and flushes.
void putSharedRects(SDL_Window* window, const SDL_Rect* rects, int count);

// Puts the rectangles (screen pixels) of the window's SDL surface on the window and flushes;
// false, having sent nothing, where it cannot.
bool putRects(SDL_Window* window, const SDL_Rect* rects, int count);

} // namespace platform::x11
