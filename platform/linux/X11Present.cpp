#include "platform/linux/X11Present.h"

#include "platform/linux/X11Screen.h"

#include <SDL.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace platform::x11 {
namespace {

// What the puts learn once per X window: its display, visual, depth and a graphics context.
struct Target {
    Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
};

// The X window behind an SDL window, learnt on its first put; false where there is none we can
// put 32-bit pixels on.
bool learn(SDL_Window* sdlWindow, Target& target) {
    ::Window window = 0;
    Display* display = displayOf(sdlWindow, &window);
    if (display == nullptr) return false;
    if (target.display != display || target.window != window) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes)) return false;
        if (target.gc != nullptr) XFreeGC(target.display, target.gc);
        target = Target{display, window, attributes.visual, attributes.depth,
                        XCreateGC(display, window, 0, nullptr)};
    }
    return target.gc != nullptr && (target.depth == 24 || target.depth == 32);
}

// The image shared with the server, for one window and size; `refused` once the server or the
// system said no, so that it is not asked again every frame.
struct Shared {
    Target target;
    ::Window imageWindow = 0; // the window the image was made for
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    unsigned long lastPut = 0; // the serial of the last put the server may still be reading
    bool putPending = false;
    bool refused = false;
};
// One window a process (Window.h), presented through SDL's window, which carries no context of
// ours: its shared image waits here between frames.
Shared shared;

// X's error handler carries no context: the attach's failure is noted here.
bool attachFailed = false;
int noteAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

bool holdsWindowPixels(const XImage& image) {
    return image.bits_per_pixel == 32 && image.red_mask == 0xff0000u && image.green_mask == 0xff00u &&
           image.blue_mask == 0xffu;
}

void releaseShared() {
    if (shared.image == nullptr) return;
    XShmDetach(shared.target.display, &shared.segment);
    XSync(shared.target.display, False); // the server lets go before the memory does
    shared.image->data = nullptr;
    XDestroyImage(shared.image);
    shmdt(shared.segment.shmaddr);
    shared.image = nullptr;
    shared.putPending = false;
}

// A segment of the image's size, attached on both sides.
bool attach(Display* display, XImage& image, XShmSegmentInfo& segment) {
    segment.shmid =
        shmget(IPC_PRIVATE, static_cast<std::size_t>(image.bytes_per_line) * image.height, IPC_CREAT | 0600);
    if (segment.shmid < 0) return false;
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    if (segment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(segment.shmid, IPC_RMID, nullptr);
        return false;
    }
    segment.readOnly = True;
    // A remote server refuses with an error, not an answer: caught here, not by the default
    // handler that would end the program.
    XSync(display, False);
    attachFailed = false;
    XErrorHandler previous = XSetErrorHandler(noteAttachError);
    XShmAttach(display, &segment);
    XSync(display, False);
    XSetErrorHandler(previous);
    shmctl(segment.shmid, IPC_RMID, nullptr); // freed once both sides have let go
    if (attachFailed) shmdt(segment.shmaddr);
    return !attachFailed;
}

bool makeShared(int width, int height) {
    const Target& target = shared.target;
    if (!XShmQueryExtension(target.display)) return false;
    // The image keeps a pointer to its segment's description: it must live as long as the image.
    XShmSegmentInfo& segment = shared.segment;
    segment = XShmSegmentInfo{};
    XImage* image =
        XShmCreateImage(target.display, target.visual, static_cast<unsigned>(target.depth), ZPixmap, nullptr,
                        &segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image == nullptr) return false;
    if (!holdsWindowPixels(*image) || !attach(target.display, *image, segment)) {
        XDestroyImage(image);
        return false;
    }
    image->data = segment.shmaddr;
    shared.image = image;
    shared.imageWindow = target.window;
    return true;
}

bool serialReached(Display* display, unsigned long serial) {
    return static_cast<long>(LastKnownRequestProcessed(display) - serial) >= 0;
}

// Returns once the server has read the image for the last put: its completion event (read by
// whoever reads events, SDL or us) carries that put's serial.
void waitForLastPut() {
    if (!shared.putPending) return;
    Display* display = shared.target.display;
    if (!serialReached(display, shared.lastPut)) XEventsQueued(display, QueuedAfterReading);
    if (!serialReached(display, shared.lastPut)) XSync(display, False);
    shared.putPending = false;
}

} // namespace

std::uint32_t* sharedRows(SDL_Window* window, int width, int height, int& pitch) {
    if (shared.refused || !learn(window, shared.target)) return nullptr;
    const bool same = shared.image != nullptr && shared.imageWindow == shared.target.window &&
                      shared.image->width == width && shared.image->height == height;
    if (!same) {
        releaseShared();
        if (!makeShared(width, height)) {
            shared.refused = true;
            return nullptr;
        }
    }
    waitForLastPut();
    pitch = shared.image->bytes_per_line / 4;
    return reinterpret_cast<std::uint32_t*>(shared.image->data);
}

void putSharedRects(SDL_Window*, const SDL_Rect* rects, int count) {
    if (shared.image == nullptr || count <= 0) return;
    const Target& t = shared.target;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        const bool last = i == count - 1;
        if (last) shared.lastPut = NextRequest(t.display);
        XShmPutImage(t.display, t.window, t.gc, shared.image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                     static_cast<unsigned>(r.h), last ? True : False);
    }
    shared.putPending = true;
    XFlush(t.display);
}

bool putRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    // The one window's drawable, looked up again only when the window changes.
    static Target target;
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (screen == nullptr || screen->format->BytesPerPixel != 4 || !learn(window, target)) return false;
    XImage* image = XCreateImage(target.display, target.visual, static_cast<unsigned>(target.depth), ZPixmap,
                                 0, static_cast<char*>(screen->pixels), static_cast<unsigned>(screen->w),
                                 static_cast<unsigned>(screen->h), 32, screen->pitch);
    if (image == nullptr) return false;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        XPutImage(target.display, target.window, target.gc, image, r.x, r.y, r.x, r.y,
                  static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
    }
    image->data = nullptr; // the pixels are SDL's
    XDestroyImage(image);
    XFlush(target.display);
    return true;
}

} // namespace platform::x11
