// A private X server for end-to-end tests and benchmarks, and a small Xlib client to look at it:
// find the musicdisk's window, read its geometry, properties and shape, and take screenshots.
// Input goes through xdotool (XTest), as a user's would.
#pragma once

#include "tests/support/Process.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;

namespace testsupport {

// An X window id; Xlib's own header stays out of test files (its macros clash with GoogleTest).
using XWindow = unsigned long;

struct ShapeRect {
    int x, y, width, height;
};

class XvfbServer {
  public:
    // A screen of `depth` bits (24, or 16 and 8 for odd screens); `extraArgs` go to Xvfb as they
    // are (for example {"-extension", "MIT-SHM"}).
    explicit XvfbServer(int width = 1024, int height = 768, int depth = 24,
                        const std::vector<std::string>& extraArgs = {});
    // A client of an X server that runs already (XWayland under a test's own compositor).
    explicit XvfbServer(const std::string& existingDisplay);
    ~XvfbServer();
    bool ok() const { return display != nullptr; }
    const std::string& name() const { return displayName; }
    _XDisplay* x() const { return display; }

    // The top-level window titled `title`, waiting up to `timeoutMs` for it to be mapped.
    XWindow findWindow(const std::string& title, int timeoutMs = 10000);
    bool geometry(XWindow window, int& x, int& y, int& width, int& height);
    // A CARDINAL property of the window, or -1.
    long cardinalProperty(XWindow window, const char* property);
    // The class half of the window's WM_CLASS (what desktop entries match), or empty.
    std::string windowClass(XWindow window);
    // Whether a window manager has announced itself on the root window.
    bool windowManagerRunning();
    // The window's bounding shape as rectangles relative to the window.
    std::vector<ShapeRect> boundingShape(XWindow window);
    // The screen's pixels as 0xRRGGBB, row by row.
    std::vector<std::uint32_t> screenshot(int x, int y, int width, int height);
    // The screen as `xwd -root` records it, 0xRRGGBB row by row over the whole screen; empty when
    // xwd fails or records anything but 32-bit true or direct colour.
    std::vector<std::uint32_t> xwdRoot(int& width, int& height);
    // The window's own pixels (not what the screen shows), 0xRRGGBB row by row; 0xAARRGGBB with
    // `withAlpha` (for a window whose visual has alpha). On a screen of fewer than 24 bits each
    // channel is widened to 8 bits (its top bits repeated below it).
    std::vector<std::uint32_t> windowContents(XWindow window, bool withAlpha = false);
    // A plain window of one colour, mapped on top and placed exactly (no window manager moves it).
    XWindow colouredWindow(int x, int y, int width, int height, std::uint32_t rgb);
    // A window of one colour over the whole screen that a window manager keeps below all others
    // (a desktop window) and a compositor paints like any other.
    XWindow desktopWindow(std::uint32_t rgb);
    void recolour(XWindow window, std::uint32_t rgb);
    void destroyWindow(XWindow window);
    // Sets the screen's resource database (what xrdb loads: "Xft.dpi:\t192\n"); empty removes it.
    void setResources(const std::string& resources);
    // Whether some client owns the selection (a window manager owns WM_S0, a compositor
    // _NET_WM_CM_S0), waiting up to `timeoutMs` for one to.
    bool selectionOwned(const char* selection, int timeoutMs = 10000);
    // Asks the window to close as a window manager does (WM_DELETE_WINDOW).
    void requestClose(XWindow window);
    // The screen saver starts after `seconds` without input (as `xset s` sets it).
    void setScreenSaverTimeout(int seconds);
    // Whether the screen saver has taken over the screen (MIT-SCREEN-SAVER's state).
    bool screenSaverOn();
    // Runs xdotool with these arguments against this server; its exit status.
    int xdotool(const std::vector<std::string>& args);

  private:
    std::unique_ptr<ChildProcess> server;
    std::string displayName;
    _XDisplay* display = nullptr;
};

} // namespace testsupport
