/*
 * Starts an Xvfb on a free display number, or joins a server that already runs, and acts as an
 * Xlib client of it to inspect windows, read pixels, create test windows and send requests. The
 * methods share the one connection opened by the constructor, so ok() must be true before they are
 * called. Queries report failure through their return values, which works because X errors are
 * swallowed instead of ending the process. Pixels come either from Xlib images or from an xwd
 * dump, and both ways end in rows of 0xRRGGBB.
 */
#include "tests/support/Xvfb.h"

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/extensions/shape.h>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace testsupport {
namespace {

// Searches the tree depth first, testing a child before its descendants, and returns 0 when
// nothing matches. The recursion matters under a window manager that reparents: the titled window
// then sits inside a frame and is no direct child of the root.
Window findByName(Display* display, Window parent, const std::string& title) {
    Window root = 0, parentOut = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XTextProperty name{};
        XWindowAttributes attributes;
        // WM_NAME in any encoding: SDL's message box writes it as UTF-8.
        if (XGetWMName(display, children[i], &name) && name.value != nullptr) {
            // The title must match exactly and the window must be viewable, so one that exists but
            // is not mapped yet does not count and findWindow goes on waiting.
            if (title == reinterpret_cast<const char*>(name.value) &&
                XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                found = children[i];
            XFree(name.value);
        }
        if (found == 0) found = findByName(display, children[i], title);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// The channel of `pixel` under `mask` widened to 8 bits, its top bits repeated below it.
std::uint32_t widened(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    // mask & -mask is the lowest set bit, and dividing by it moves the channel down to bit 0. For
    // mask 0xf800 that bit is 0x800, which leaves a value from 0 to 31 and a count of 5 bits.
    const unsigned long value = (pixel & mask) / (mask & -mask);
    int bits = 0;
    for (unsigned long m = mask / (mask & -mask); m != 0; m >>= 1) ++bits;
    std::uint32_t out = 0;
    // Five bits 10110 (22) give 22 << 3 = 176 in the first pass; the second has three bits left to
    // fill and adds 22 >> 2 = 5, making 181. Full intensity 31 thus becomes 255 and not 248.
    for (int filled = 0; filled < 8; filled += bits)
        out |= static_cast<std::uint32_t>(bits >= 8 - filled ? value >> (bits - (8 - filled))
                                                             : value << (8 - filled - bits));
    return out & 0xff;
}

// The image's pixels as 0xRRGGBB (0xAARRGGBB `withAlpha`), row by row.
std::vector<std::uint32_t> rgbPixels(XImage* image, const Visual* visual, bool withAlpha) {
    // With these masks the pixel value is already laid out as 0xRRGGBB and needs no conversion,
    // only its top byte kept or cleared. On other visuals withAlpha has no effect.
    const bool eightBitChannels =
        visual->red_mask == 0xff0000 && visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
    std::vector<std::uint32_t> out;
    out.reserve(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height));
    for (int row = 0; row < image->height; ++row)
        for (int col = 0; col < image->width; ++col) {
            const unsigned long pixel = XGetPixel(image, col, row);
            if (eightBitChannels)
                out.push_back(pixel & (withAlpha ? 0xffffffffu : 0xffffffu));
            else
                out.push_back(widened(pixel, visual->red_mask) << 16 |
                              widened(pixel, visual->green_mask) << 8 | widened(pixel, visual->blue_mask));
        }
    return out;
}

// Xlib's default handler ends the process on an X error. With this one, a request for a window
// that has just vanished makes the call return a failure that the callers check. The handler
// applies to the whole process, not to one connection.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

XvfbServer::XvfbServer(int width, int height, int depth, const std::vector<std::string>& extraArgs) {
    XSetErrorHandler(ignoreErrors);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    // The first number depends on the process id, so test processes running side by side tend to
    // start apart: id 1234 tries 84, 91, 98 and so on below 400. A lock file marks a number as
    // taken.
    for (int n = 50 + getpid() % 200; n < 400 && display == nullptr; n += 7) {
        if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
        displayName = std::string(1, ':').append(std::to_string(n));
        std::vector<std::string> args{"Xvfb", displayName, "-screen", "0",
                                      screen, "-nolisten", "tcp",     "-noreset"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        server = std::make_unique<ChildProcess>(args, std::map<std::string, std::string>{});
        // Allows about five seconds for each number. If the server exits early, for instance
        // because another one took the number after the lock check, the loop stops and the next
        // number is tried. When all fail, display stays null and ok() is false.
        for (int i = 0; i < 200 && display == nullptr && server->running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            display = XOpenDisplay(displayName.c_str());
        }
    }
}

XvfbServer::XvfbServer(const std::string& existingDisplay) : displayName(existingDisplay) {
    // No child process is started here, so server stays null and the destructor merely closes the
    // connection.
    XSetErrorHandler(ignoreErrors);
    display = XOpenDisplay(displayName.c_str());
}

XvfbServer::~XvfbServer() {
    // This runs before the server member is destroyed. The order matters: closing a connection
    // whose server has gone is a fatal I/O error in Xlib.
    if (display != nullptr) XCloseDisplay(display);
}

XWindow XvfbServer::findWindow(const std::string& title, int timeoutMs) {
    // Looks once before the timeout is tested, so a timeout of 0 still makes one search. Only the
    // sleeps are counted, in steps of 25 ms: a timeout of 60 gives up at 75.
    for (int waited = 0;; waited += 25) {
        Window w = findByName(display, DefaultRootWindow(display), title);
        if (w != 0 || waited >= timeoutMs) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

bool XvfbServer::geometry(XWindow window, int& x, int& y, int& width, int& height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    Window child = 0;
    // The position in the attributes is relative to the parent, which may be a window manager's
    // frame; translating the window's origin gives root coordinates.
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
    // A missing property also returns Success, with no items, hence the test of count.
    bool found = XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &after, &data) == Success &&
                 data != nullptr && count == 1;
    if (data != nullptr) XFree(data);
    return found;
}

long XvfbServer::cardinalProperty(XWindow window, const char* property) {
    // With True the atom is looked up but not created; a name unknown to the server means that no
    // window can have the property.
    Atom atom = XInternAtom(display, property, True);
    if (atom == None) return -1;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long value = -1;
    // Xlib delivers 32-bit items as longs. Where long has 64 bits, the mask keeps 0xffffffff at
    // 4294967295, distinct from the -1 for failure. A property of another type yields no items and
    // so -1 as well.
    if (XGetWindowProperty(display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && count == 1)
        value = static_cast<long>(*reinterpret_cast<unsigned long*>(data) & 0xffffffffu); // 32 bits, unsigned
    if (data != nullptr) XFree(data);
    return value;
}

std::string XvfbServer::windowClass(XWindow window) {
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) == 0) return {};
    std::string result = hint.res_class != nullptr ? hint.res_class : "";
    // Xlib allocates the two strings separately, so both are freed, after the class has been
    // copied.
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    return result;
}

std::vector<ShapeRect> XvfbServer::boundingShape(XWindow window) {
    int count = 0, ordering = 0;
    // A window without a shape yields one rectangle of its full extents; a server without the
    // extension yields null and a count of 0.
    XRectangle* rects = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
    std::vector<ShapeRect> out;
    for (int i = 0; i < count; ++i) out.push_back({rects[i].x, rects[i].y, rects[i].width, rects[i].height});
    if (rects != nullptr) XFree(rects);
    return out;
}

std::vector<std::uint32_t> XvfbServer::screenshot(int x, int y, int width, int height) {
    // Makes the server process what this connection has queued before the pixels are read; it does
    // not wait for other clients to draw.
    XSync(display, False);
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::vector<std::uint32_t> out = rgbPixels(image, DefaultVisual(display, DefaultScreen(display)), false);
    XDestroyImage(image);
    return out;
}

std::vector<std::uint32_t> XvfbServer::xwdRoot(int& width, int& height) {
    XSync(display, False);
    // The process id in the name keeps test processes running at once from overwriting each
    // other's dump.
    std::string path = "/tmp/glasswing-root-" + std::to_string(getpid()) + ".xwd";
    std::vector<std::uint32_t> out;
    if (runCommand({"xwd", "-root", "-silent", "-out", path}, {{"DISPLAY", displayName}}) != 0) return out;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    // The header: 25 big-endian 32-bit fields (the dump format's own layout).
    auto field = [&](int i) {
        const unsigned char* p = bytes.data() + 4 * i;
        return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    };
    // Unnumbered entries follow on from the one before, so visualClass is 13 and the masks are 14
    // to 16; their order must not change.
    enum {
        headerSize,
        pixmapDepth = 3,
        pixmapWidth,
        pixmapHeight,
        byteOrder = 7,
        bytesPerLine = 12,
        visualClass,
        redMask,
        greenMask,
        blueMask,
        colourCount = 19,
        fields = 25
    };
    // Direct colour is read like true colour (its colour map taken as the identity): a window of
    // its own visual then shows up as xwd records it, not as a failure to read the picture.
    constexpr std::uint32_t trueColor = 4, directColor = 5, colourEntryBytes = 12;
    if (bytes.size() < fields * 4 || (field(visualClass) != trueColor && field(visualClass) != directColor))
        return out;
    width = static_cast<int>(field(pixmapWidth));
    height = static_cast<int>(field(pixmapHeight));
    // The header size includes the window name stored after the fixed fields, and the colour table
    // comes next. A header of 107 bytes with 256 colours puts the pixels at 107 + 3072 = 3179.
    std::size_t offset = field(headerSize) + field(colourCount) * colourEntryBytes;
    // Integer division drops the padding at the end of a line: 1023 pixels of 3 bytes take 3069,
    // padded to 3072, and 3072 / 1023 is still 3. A width of 0 gives 0, which the next check
    // rejects.
    const std::size_t lineBytes = field(bytesPerLine), pixelBytes = width > 0 ? lineBytes / width : 0;
    if ((pixelBytes != 3 && pixelBytes != 4) || bytes.size() < offset + lineBytes * height) return out;
    auto channel = [](std::uint32_t pixel, std::uint32_t mask) {
        return mask == 0 ? 0u : (pixel & mask) / (mask & -mask) & 0xff;
    };
    out.reserve(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const unsigned char* p = bytes.data() + offset + row * lineBytes + col * pixelBytes;
            std::uint32_t pixel = 0;
            for (std::size_t b = 0; b < pixelBytes; ++b) {
                // With the most significant byte first, byte 0 of a 4-byte pixel is shifted by 24
                // bits, byte 3 by none.
                std::size_t shift =
                    field(byteOrder) == 0 ? b : pixelBytes - 1 - b; // 0: least significant first
                pixel |= static_cast<std::uint32_t>(p[b]) << (8 * shift);
            }
            out.push_back(channel(pixel, field(redMask)) << 16 | channel(pixel, field(greenMask)) << 8 |
                          channel(pixel, field(blueMask)));
        }
    return out;
}

std::vector<std::uint32_t> XvfbServer::windowContents(XWindow window, bool withAlpha) {
    XSync(display, False);
    std::vector<std::uint32_t> out;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return out;
    // The server refuses this for a window that is unmapped or reaches beyond the screen; the
    // result is then empty.
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr) return out;
    out = rgbPixels(image, attributes.visual, withAlpha);
    XDestroyImage(image);
    return out;
}

XWindow XvfbServer::colouredWindow(int x, int y, int width, int height, std::uint32_t rgb) {
    XSetWindowAttributes attributes{};
    // Must be set before mapping, when a window manager would otherwise step in. The colour goes
    // in as a raw pixel value, so it comes out as given where the visual's masks are those of
    // 0xRRGGBB.
    attributes.override_redirect = True;
    attributes.background_pixel = rgb;
    Window w = XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, w);
    XSync(display, False);
    return w;
}

XWindow XvfbServer::desktopWindow(std::uint32_t rgb) {
    int screen = DefaultScreen(display);
    Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                   static_cast<unsigned>(DisplayWidth(display, screen)),
                                   static_cast<unsigned>(DisplayHeight(display, screen)), 0, rgb, rgb);
    Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom desktop = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    // The type is set before the window is mapped, so that a window manager finds it when it first
    // handles the window. Format 32 expects longs, which is what an Atom is.
    XChangeProperty(display, w, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&desktop), 1);
    XMapWindow(display, w);
    XSync(display, False);
    return w;
}

void XvfbServer::recolour(XWindow window, std::uint32_t rgb) {
    XSetWindowBackground(display, window, rgb);
    // A new background does not repaint what is already shown; clearing the window does.
    XClearWindow(display, window);
    XSync(display, False);
}

void XvfbServer::destroyWindow(XWindow window) {
    XDestroyWindow(display, window);
    XSync(display, False);
}

void XvfbServer::setScreenSaverTimeout(int seconds) {
    // A timeout of 0 turns the saver off; the interval of 0 stops periodic pattern changes.
    XSetScreenSaver(display, seconds, 0, PreferBlanking, DefaultExposures);
    XSync(display, False);
}

bool XvfbServer::screenSaverOn() {
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    const bool on = info != nullptr &&
                    XScreenSaverQueryInfo(display, DefaultRootWindow(display), info) != 0 &&
                    info->state == ScreenSaverOn;
    XFree(info);
    return on;
}

void XvfbServer::setResources(const std::string& resources) {
    // Xlib reads this property when a connection is opened, so set it before starting the program
    // that should see it.
    Atom property = XInternAtom(display, "RESOURCE_MANAGER", False);
    if (resources.empty())
        XDeleteProperty(display, DefaultRootWindow(display), property);
    else
        XChangeProperty(display, DefaultRootWindow(display), property, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(resources.data()),
                        static_cast<int>(resources.size()));
    XSync(display, False);
}

bool XvfbServer::selectionOwned(const char* selection, int timeoutMs) {
    Atom atom = XInternAtom(display, selection, False);
    // The first check comes before any sleep, so an existing owner is reported at once, even with
    // a timeout of 0.
    for (int waited = 0; waited <= timeoutMs; waited += 25) {
        if (XGetSelectionOwner(display, atom) != None) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

void XvfbServer::requestClose(XWindow window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask sends the event to the client that created the window. The call returns
    // without waiting for the window to close.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

int XvfbServer::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    // DISPLAY is set for the command so that the input goes to this server and not to the display
    // the tests were started from.
    return runCommand(argv, {{"DISPLAY", displayName}});
}

} // namespace testsupport
