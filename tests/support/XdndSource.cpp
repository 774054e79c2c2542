/*
 * Plays the source side of an XDND drag over its own X connection. The conversation runs in a
 * fixed order: check that the target takes part, own the selection, send enter and position, wait
 * for the status, send the drop, and wait for the finish. During both waits the same event loop
 * also serves the target's requests for the URI list, so the data can be fetched before or after
 * the drop. The first step that fails ends the drag and leaves its reason in `failure`.
 */
#include "tests/support/XdndSource.h"

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace testsupport {
namespace {

constexpr long xdndVersion = 5;

struct Atoms {
    // Passing False makes the server create an atom that does not exist yet, so these are valid
    // even if no other client has used XDND.
    explicit Atoms(Display* d)
        : aware(XInternAtom(d, "XdndAware", False)), enter(XInternAtom(d, "XdndEnter", False)),
          position(XInternAtom(d, "XdndPosition", False)), status(XInternAtom(d, "XdndStatus", False)),
          drop(XInternAtom(d, "XdndDrop", False)), finished(XInternAtom(d, "XdndFinished", False)),
          selection(XInternAtom(d, "XdndSelection", False)), copy(XInternAtom(d, "XdndActionCopy", False)),
          uriList(XInternAtom(d, "text/uri-list", False)) {}
    Atom aware, enter, position, status, drop, finished, selection, copy, uriList;
};

// The source's side of one drag: its own connection and window, which owns the selection.
class Drag {
  public:
    Drag(Display* display, Window target) : d(display), atoms(display), target(target) {
        // The window is never mapped. It exists to own the selection and to be the address the
        // target's replies go to.
        source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    }
    ~Drag() { XDestroyWindow(d, source); }

    bool targetIsAware() {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Success alone is not enough, since a missing property also returns it with no items.
        // Exactly one atom is expected, and its value is not checked.
        const bool aware = XGetWindowProperty(d, target, atoms.aware, 0, 1, False, XA_ATOM, &type, &format,
                                              &count, &after, &data) == Success &&
                           data != nullptr && count == 1;
        if (data != nullptr) XFree(data);
        return aware;
    }
    // Every XDND message carries the source window in its first long, so callers give only the
    // other four. With an empty event mask the server delivers the event to the client that
    // created the target window.
    void send(Atom type, long l1, long l2, long l3, long l4) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(source);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent(d, target, False, NoEventMask, &event);
        XFlush(d);
    }
    // Handles events until `done` says a message of the target ended the wait; false after the
    // timeout. Selection requests are answered with `uris` on the way.
    bool waitFor(const std::function<bool(const XClientMessageEvent&)>& done, const std::string& uris,
                 int timeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            // XNextEvent would block past the deadline, so it is called only when an event is
            // waiting. Each call has its own full timeout, and a drop that waits twice can take up
            // to twice `timeoutMs`.
            if (XPending(d) == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            XEvent event;
            XNextEvent(d, &event);
            // The target may ask for the data while the source waits for a message; without an
            // answer here it might never send that message. Events that fit neither case are
            // discarded.
            if (event.type == SelectionRequest) answer(event.xselectionrequest, uris);
            if (event.type == ClientMessage && done(event.xclient)) return true;
        }
        return false;
    }
    void answer(const XSelectionRequestEvent& request, const std::string& uris) {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        // None tells the requestor that the conversion was refused. It stays so for targets other
        // than text/uri-list.
        reply.xselection.property = None;
        if (request.target == atoms.uriList) {
            // The data must be in place before the notification goes out, because the requestor
            // reads the property when it receives that event.
            XChangeProperty(d, request.requestor, request.property, atoms.uriList, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(uris.data()),
                            static_cast<int>(uris.size()));
            reply.xselection.property = request.property;
        }
        XSendEvent(d, request.requestor, False, NoEventMask, &reply);
        XFlush(d);
    }

    Display* d;
    Atoms atoms;
    Window target;
    Window source = 0;
};

bool dropWith(Drag& drag, int x, int y, const std::string& uris, std::string& failure, int timeoutMs) {
    Display* d = drag.d;
    const Atoms& a = drag.atoms;
    if (!drag.targetIsAware()) {
        failure = "the window has no XdndAware property";
        return false;
    }
    // Ownership is taken before the first message, so that a target asking for the data at once
    // finds this window.
    XSetSelectionOwner(d, a.selection, drag.source, CurrentTime);
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XDND positions are relative to the root window, while x and y are relative to the target.
    XTranslateCoordinates(d, drag.target, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
    // The version sits in the top byte: 5 << 24 is 0x05000000. The lowest bit stays clear, which
    // says that the types offered are all in this message.
    drag.send(a.enter, xdndVersion << 24, static_cast<long>(a.uriList), 0, 0);
    // The root x goes in the upper 16 bits and y in the lower: 300,200 is sent as 0x012C00C8.
    drag.send(a.position, 0, static_cast<long>(rootX) << 16 | rootY, CurrentTime, static_cast<long>(a.copy));
    bool accepted = false;
    if (!drag.waitFor(
            [&](const XClientMessageEvent& m) {
                // This is set for any client message, but the wait ends only on a status, so the
                // value left after success comes from that status. Its lowest bit says whether the
                // target takes the drop.
                accepted = (m.data.l[1] & 1) != 0;
                return m.message_type == a.status;
            },
            uris, timeoutMs)) {
        failure = "no XdndStatus came after XdndPosition";
        return false;
    }
    if (!accepted) {
        failure = "the window refused the offer of text/uri-list";
        return false;
    }
    drag.send(a.drop, 0, CurrentTime, 0, 0);
    // Only the arrival of the message counts; what it says about the result is not read.
    if (!drag.waitFor([&](const XClientMessageEvent& m) { return m.message_type == a.finished; }, uris,
                      timeoutMs)) {
        failure = "no XdndFinished came after XdndDrop";
        return false;
    }
    return true;
}

} // namespace

std::string fileUri(const std::string& path) {
    std::string uri = "file://";
    // The bytes are unsigned because isalnum must not be given a negative value. A space becomes
    // %20, and a two-byte UTF-8 letter becomes two escapes.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
            continue;
        }
        // Room for the percent sign, two hex digits and the terminating null.
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        uri += escaped;
    }
    return uri;
}

bool dropFiles(const std::string& display, XWindow target, int x, int y,
               const std::vector<std::string>& paths, std::string& failure, int timeoutMs) {
    Display* d = XOpenDisplay(display.c_str());
    if (d == nullptr) {
        failure = "cannot open the display " + display;
        return false;
    }
    std::string uris;
    // text/uri-list ends each line with CR LF, the last one included.
    for (const std::string& path : paths) uris += fileUri(path) + "\r\n";
    bool dropped = false;
    {
        // The inner scope destroys the drag's window while the connection is still open; closing
        // the display first would leave the destructor with a dead connection.
        Drag drag(d, target);
        dropped = dropWith(drag, x, y, uris, failure, timeoutMs);
    }
    XCloseDisplay(d);
    return dropped;
}

} // namespace testsupport
