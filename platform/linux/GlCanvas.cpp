#include "platform/GlCanvas.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

struct CanvasSettings {
    // Exactly these colour sizes (red, green, blue, alpha): the window shows 8 bits a channel.
    EGLint colourBits[4];
    // The depth buffer accepted when the one asked for is not offered.
    EGLint fallbackDepthBits;
    // How many configs are looked through for the exact colour sizes: Mesa offers a few dozen.
    EGLint configsLooked;
    // llvmpipe's rasteriser threads: none, rendering on the calling thread. The canvas is
    // 468 x 152 pixels, a few milliseconds a frame; two helper threads woken 33 times a second
    // cost as much as they save and add context switches.
    const char* rasteriserThreads;
};
constexpr CanvasSettings canvasSettings{{8, 8, 8, 8}, 24, 64, "0"};

EGLDisplay openDisplay() {
    GlCanvas::chooseRasteriserThreads();
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay != nullptr)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return EGL_NO_DISPLAY;
    return display;
}

bool exactColour(EGLDisplay display, EGLConfig config, int (&bits)[4]) {
    const EGLint names[4] = {EGL_RED_SIZE, EGL_GREEN_SIZE, EGL_BLUE_SIZE, EGL_ALPHA_SIZE};
    for (int i = 0; i < 4; ++i) {
        EGLint value = 0;
        eglGetConfigAttrib(display, config, names[i], &value);
        if (value != canvasSettings.colourBits[i]) return false;
        bits[i] = value;
    }
    return true;
}

} // namespace

void GlCanvas::chooseRasteriserThreads() {
    setenv("LP_NUM_THREADS", canvasSettings.rasteriserThreads, 0); // a user's own setting wins
}

// The display itself stays initialised until the process ends (a later canvas finds it ready):
// terminating it would unload Mesa's driver while the process still runs.
GlCanvas::~GlCanvas() {
    if (display != nullptr) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface != nullptr) eglDestroySurface(display, surface);
    }
}

int GlCanvas::choosePixelFormat(const GlPixelFormat& format) {
    if (display == nullptr) display = openDisplay();
    if (display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API)) return 0;
    // The deepest depth buffer first; Mesa offers 24 bits where 32 are asked for.
    for (int depth : {format.depthBits, canvasSettings.fallbackDepthBits}) {
        const EGLint* c = canvasSettings.colourBits;
        const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     c[0],
                                     EGL_GREEN_SIZE,
                                     c[1],
                                     EGL_BLUE_SIZE,
                                     c[2],
                                     EGL_ALPHA_SIZE,
                                     c[3],
                                     EGL_DEPTH_SIZE,
                                     depth,
                                     EGL_NONE};
        EGLConfig found[canvasSettings.configsLooked];
        EGLint count = 0;
        if (!eglChooseConfig(display, attributes, found, canvasSettings.configsLooked, &count)) continue;
        for (EGLint i = 0; i < count; ++i) {
            if (!exactColour(display, found[i], chosenColourBits)) continue;
            config = found[i];
            eglGetConfigAttrib(display, config, EGL_DEPTH_SIZE, &chosenDepthBits);
            EGLint id = 0;
            eglGetConfigAttrib(display, config, EGL_CONFIG_ID, &id);
            return id > 0 ? id : 1;
        }
    }
    return 0;
}

bool GlCanvas::setPixelFormat(int index) {
    if (index == 0 || config == nullptr) return false;
    const EGLint attributes[] = {EGL_WIDTH, bitmapWidth, EGL_HEIGHT, bitmapHeight, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, attributes);
    return surface != EGL_NO_SURFACE;
}

void* GlCanvas::createContext() {
    if (surface == nullptr) return nullptr;
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    return context == EGL_NO_CONTEXT ? nullptr : context;
}

bool GlCanvas::makeCurrent(void* context) {
    if (display == nullptr || display == EGL_NO_DISPLAY) return false;
    const bool done = context == nullptr
                          ? eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT)
                          : eglMakeCurrent(display, surface, surface, context);
    if (done) current = context;
    if (done) packInvert = -1; // asked again of the next context
    return done;
}

void* GlCanvas::procAddress(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

bool GlCanvas::hasCurrentContext() {
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

void GlCanvas::deleteContext(void* context) {
    if (context == nullptr) return;
    eglDestroyContext(display, context);
    if (context == current) current = nullptr;
}

bool GlCanvas::readBackInto(int x, int y, int width, int height, std::uint32_t* to, int pitch) {
    if (surface == nullptr || current == nullptr) return false;
    if (packInvert < 0) {
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        packInvert = extensions != nullptr && std::strstr(extensions, "GL_MESA_pack_invert") != nullptr;
    }
    if (packInvert == 0) return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, pitch);
    glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    glReadPixels(x, bitmapHeight - y - height, width, height, GL_BGRA, GL_UNSIGNED_BYTE, to);
    glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return true;
}

} // namespace platform
