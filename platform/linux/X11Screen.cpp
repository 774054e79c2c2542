/*
 * Answers the X questions that surround creating the window: which visual to ask SDL for, which
 * colourmap to give the result, and how dense the screen is. The visual and density queries each
 * open and close a connection of their own, so they need no SDL window. The colourmap step works
 * on SDL's connection and needs the created window. A query that fails gives an empty, zero or
 * null result, which the caller must handle.
 */
#include "platform/linux/X11Screen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::x11 {
namespace {

constexpr double millimetresPerInch = 25.4;

// Rounds the resource's text to a whole number: "95.8" gives 96. A missing, unreadable or negative
// value gives 0, which sends screenDpi on to the physical size.
int resourceDpi(Display* display) {
    const char* resources = XResourceManagerString(display);
    if (resources == nullptr) return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    char* type = nullptr;
    XrmValue value{};
    int dpi = 0;
    if (database != nullptr && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) &&
        value.addr != nullptr)
        dpi = static_cast<int>(std::lround(std::atof(value.addr)));
    // The value points into the database, so it is parsed before this frees it.
    if (database != nullptr) XrmDestroyDatabase(database);
    return dpi > 0 ? dpi : 0;
}

// Uses the width alone: 1920 pixels across 508 mm give 1920 * 25.4 / 508 = 96.
int physicalDpi(Display* display) {
    int screen = DefaultScreen(display);
    int millimetres = DisplayWidthMM(display, screen);
    if (millimetres <= 0) return 0;
    return static_cast<int>(std::lround(DisplayWidth(display, screen) * millimetresPerInch / millimetres));
}

// XWayland names its outputs XWAYLAND0, XWAYLAND1, ...
bool isXWayland(Display* display) {
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (resources == nullptr) return false;
    bool found = false;
    for (int i = 0; i < resources->noutput && !found; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        if (output == nullptr) continue;
        found = std::strncmp(output->name, "XWAYLAND", 8) == 0;
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    return found;
}

} // namespace

Display* displayOf(SDL_Window* window, ::Window* xwindow) {
    SDL_SysWMinfo info;
    // SDL reads the version to know the struct's layout, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    *xwindow = info.info.x11.window;
    return info.info.x11.display;
}

std::string windowVisualId(bool& perPixelAlpha) {
    perPixelAlpha = false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return {};
    const int screen = DefaultScreen(display);
    VisualID id = XVisualIDFromVisual(DefaultVisual(display, screen));
    XVisualInfo alphaVisual;
    // Without a 32-bit TrueColor match the default visual stays and perPixelAlpha remains false.
    if (isXWayland(display) && XMatchVisualInfo(display, screen, 32, TrueColor, &alphaVisual)) {
        id = alphaVisual.visualid;
        perPixelAlpha = true;
    }
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    XCloseDisplay(display);
    return text;
}

void useDefaultColormap(SDL_Window* window) {
    ::Window xwindow = 0;
    Display* display = displayOf(window, &xwindow);
    if (display == nullptr) return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes)) return;
    int screen = DefaultScreen(display);
    // A colourmap must belong to the window's visual; X answers a mismatch with a BadMatch error.
    if (attributes.visual != DefaultVisual(display, screen)) return;
    XSetWindowColormap(display, xwindow, DefaultColormap(display, screen));
    XFlush(display);
}

int screenDpi() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 0;
    int dpi = resourceDpi(display);
    if (dpi == 0) dpi = physicalDpi(display);
    XCloseDisplay(display);
    return dpi;
}

} // namespace platform::x11
