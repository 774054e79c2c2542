/*
 * Wraps SDL's surface memory in a temporary XImage, queues one XPutImage for each rectangle and
 * flushes once at the end. The visual, depth and graphics context come from `learn`, which keeps
 * them between frames because asking the server for them is itself a round trip.
 */
#include "platform/X11Present.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace platform::x11 {
namespace {

// What putRects learns once per X window: its visual, depth and a graphics context for it.
struct Target {
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
};

// Holds one window at a time: a different id frees the old context and replaces the whole record,
// while a failed query leaves the record as it was.
bool learn(Display* display, ::Window window, Target& target) {
    if (target.window == window) return true;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    if (target.gc != nullptr) XFreeGC(display, target.gc);
    target = Target{window, attributes.visual, attributes.depth, XCreateGC(display, window, 0, nullptr)};
    return target.gc != nullptr;
}

} // namespace

bool putRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static Target target;
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (screen == nullptr || screen->format->BytesPerPixel != 4 || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    if (!learn(display, info.info.x11.window, target) || (target.depth != 24 && target.depth != 32))
        return false;
    // The image borrows the surface's pixels without copying; SDL's pitch is passed as bytes per
    // line, so rows may be longer than the visible width.
    XImage* image = XCreateImage(display, target.visual, static_cast<unsigned>(target.depth), ZPixmap, 0,
                                 static_cast<char*>(screen->pixels), static_cast<unsigned>(screen->w),
                                 static_cast<unsigned>(screen->h), 32, screen->pitch);
    if (image == nullptr) return false;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        XPutImage(display, target.window, target.gc, image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                  static_cast<unsigned>(r.h));
    }
    // XDestroyImage would free this pointer along with the structure.
    image->data = nullptr; // the pixels are SDL's
    XDestroyImage(image);
    XFlush(display);
    return true;
}

} // namespace platform::x11
