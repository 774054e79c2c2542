// The frame's rectangles of SDL's window surface sent to the X server without a round trip.
//
// SDL's own update ends every call with XSync, a round trip that puts the user-interface thread
// to sleep until the server has answered, once a frame. A window surface that is an XImage of
// the window's visual can be put with XPutImage instead (Xlib copies the pixels into its request
// at once, so the surface may change right after) and flushed: the same pixels, no waiting.
// Thread rule: user-interface thread only. Limits: X11 windows whose surface has 32 bits a pixel
// (depth 24 or 32); anywhere else `putRects` declines and the caller updates through SDL.
// Internal to platform/.
#pragma once

struct SDL_Window;
struct SDL_Rect;

namespace platform::x11 {

// Puts the rectangles (screen pixels) of the window's SDL surface on the window and flushes;
// false, having sent nothing, where it cannot.
bool putRects(SDL_Window* window, const SDL_Rect* rects, int count);

} // namespace platform::x11
