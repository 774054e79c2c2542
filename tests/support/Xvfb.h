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
    explicit XvfbServer(int width = 1024, int height = 768);
    ~XvfbServer();
    bool ok() const { return display != nullptr; }
    const std::string& name() const { return displayName; }
    _XDisplay* x() const { return display; }

    // The top-level window titled `title`, waiting up to `timeoutMs` for it to be mapped.
    XWindow findWindow(const std::string& title, int timeoutMs = 10000);
    bool geometry(XWindow window, int& x, int& y, int& width, int& height);
    // A CARDINAL property of the window, or -1.
    long cardinalProperty(XWindow window, const char* property);
    // Whether a window manager has announced itself on the root window.
    bool windowManagerRunning();
    // The window's bounding shape as rectangles relative to the window.
    std::vector<ShapeRect> boundingShape(XWindow window);
    // The screen's pixels as 0xRRGGBB, row by row.
    std::vector<std::uint32_t> screenshot(int x, int y, int width, int height);
    // Asks the window to close as a window manager does (WM_DELETE_WINDOW).
    void requestClose(XWindow window);
    // Runs xdotool with these arguments against this server; its exit status.
    int xdotool(const std::vector<std::string>& args);

  private:
    std::unique_ptr<ChildProcess> server;
    std::string displayName;
    _XDisplay* display = nullptr;
};

} // namespace testsupport
