// What the window needs from the X server beyond SDL: the visual and colourmap for the window,
// and the screen's resolution in dots per inch.
//
// SDL gives each window a visual of its own choosing (DirectColor where the server offers it)
// and always a private colourmap. Such a window is a separate colour region of the screen to
// every client that honours colourmaps: a screenshot (xwd -root) reads that window's rectangle
// from the window itself rather than from the screen, so the pixels outside its shape come back
// black and the compositor's blend is missing. On the screen's default visual and colourmap the
// window is like any other: its shape and a compositor's blend show wherever anything looks.
// Thread rule: user-interface thread only. Limits: the first screen of the display.
// Internal to platform/.
#pragma once

#include <string>

struct SDL_Window;
struct _XDisplay;

namespace platform::x11 {

// The X display and window behind an SDL window; nullptr when it is not an X11 window.
_XDisplay* displayOf(SDL_Window* window, unsigned long* xwindow);

// The id of the visual the window should use, as SDL's window-visual hint wants it ("0x21"):
// the screen's default one, except under XWayland, where the Wayland compositor shows a window
// through its pixels' alpha and ignores the X shape: there a 32-bit visual with alpha, and
// `perPixelAlpha` is set. Empty when no X display can be opened.
std::string windowVisualId(bool& perPixelAlpha);
// Gives the window the screen's default colourmap when it uses the default visual.
void useDefaultColormap(SDL_Window* window);
// The resolution the desktop asks for (the Xft.dpi resource), else the one the screen's
// physical size gives; 0 when neither is known.
int screenDpi();

} // namespace platform::x11
