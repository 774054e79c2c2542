#include "tests/support/Xvfb.h"

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace testsupport {
namespace {

Window findByName(Display* display, Window parent, const std::string& title) {
    Window root = 0, parentOut = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name != nullptr) {
            if (title == name && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
        if (found == 0) found = findByName(display, children[i], title);
    }
    if (children != nullptr) XFree(children);
    return found;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

XvfbServer::XvfbServer(int width, int height) {
    XSetErrorHandler(ignoreErrors);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    for (int n = 50 + getpid() % 200; n < 400 && display == nullptr; n += 7) {
        if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
        displayName = ":" + std::to_string(n);
        server =
            std::make_unique<ChildProcess>(std::vector<std::string>{"Xvfb", displayName, "-screen", "0",
                                                                    screen, "-nolisten", "tcp", "-noreset"},
                                           std::map<std::string, std::string>{});
        for (int i = 0; i < 200 && display == nullptr && server->running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            display = XOpenDisplay(displayName.c_str());
        }
    }
}

XvfbServer::~XvfbServer() {
    if (display != nullptr) XCloseDisplay(display);
}

XWindow XvfbServer::findWindow(const std::string& title, int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 25) {
        Window w = findByName(display, DefaultRootWindow(display), title);
        if (w != 0) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return 0;
}

bool XvfbServer::geometry(XWindow window, int& x, int& y, int& width, int& height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool XvfbServer::windowManagerRunning() {
    Atom atom = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &after, &data) == Success &&
                 data != nullptr && count == 1;
    if (data != nullptr) XFree(data);
    return found;
}

long XvfbServer::cardinalProperty(XWindow window, const char* property) {
    Atom atom = XInternAtom(display, property, True);
    if (atom == None) return -1;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long value = -1;
    if (XGetWindowProperty(display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && count == 1)
        value = static_cast<long>(*reinterpret_cast<unsigned long*>(data) & 0xffffffffu); // 32 bits, unsigned
    if (data != nullptr) XFree(data);
    return value;
}

std::vector<ShapeRect> XvfbServer::boundingShape(XWindow window) {
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
    std::vector<ShapeRect> out;
    for (int i = 0; i < count; ++i) out.push_back({rects[i].x, rects[i].y, rects[i].width, rects[i].height});
    if (rects != nullptr) XFree(rects);
    return out;
}

std::vector<std::uint32_t> XvfbServer::screenshot(int x, int y, int width, int height) {
    XSync(display, False);
    std::vector<std::uint32_t> out;
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) return out;
    out.reserve(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) out.push_back(XGetPixel(image, col, row) & 0xffffff);
    XDestroyImage(image);
    return out;
}

void XvfbServer::requestClose(XWindow window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

int XvfbServer::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return runCommand(argv, {{"DISPLAY", displayName}});
}

} // namespace testsupport
