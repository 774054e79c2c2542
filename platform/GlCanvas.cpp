/*
 * Gives OpenGL an off-screen surface to draw on, through EGL and without a window.
 * choosePixelFormat opens the display and remembers a configuration, setPixelFormat makes a pixel
 * buffer of the bitmap's size from it, and createContext and makeCurrent build on both, so the
 * calls have to come in that order.
 */
#include "platform/GlCanvas.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

namespace platform {
namespace {

EGLDisplay openDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    // Mesa's surfaceless platform needs no running display server, so it is tried first; the
    // default display is the fallback.
    if (getPlatformDisplay != nullptr)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return EGL_NO_DISPLAY;
    return display;
}

} // namespace

// The display itself stays initialised until the process ends (a later canvas finds it ready):
// terminating it would unload Mesa's driver while the process still runs.
GlCanvas::~GlCanvas() {
    if (display != nullptr) {
        // EGL puts off destroying a surface while it is current, so the surface is released first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface != nullptr) eglDestroySurface(display, surface);
    }
}

int GlCanvas::choosePixelFormat(const GlPixelFormat& format) {
    if (display == nullptr) display = openDisplay();
    // EGL assumes OpenGL ES unless told otherwise, and the binding holds per thread.
    if (display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API)) return 0;
    // The deepest depth buffer first; Mesa offers 24 bits where 32 are asked for.
    for (int depth : {format.depthBits, 24}) {
        const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_DEPTH_SIZE,
                                     depth,
                                     EGL_NONE};
        EGLConfig chosen = nullptr;
        EGLint count = 0;
        if (eglChooseConfig(display, attributes, &chosen, 1, &count) && count > 0) {
            config = chosen;
            // The sizes asked for are minimums, so the depth actually given is read back.
            eglGetConfigAttrib(display, chosen, EGL_DEPTH_SIZE, &chosenDepthBits);
            EGLint id = 0;
            eglGetConfigAttrib(display, chosen, EGL_CONFIG_ID, &id);
            // Zero means failure to the caller, so a configuration that was found never returns
            // it.
            return id > 0 ? id : 1;
        }
    }
    return 0;
}

bool GlCanvas::setPixelFormat(int index) {
    // The index is only checked for zero; the surface comes from the remembered configuration.
    if (index == 0 || config == nullptr) return false;
    const EGLint attributes[] = {EGL_WIDTH, bitmapWidth, EGL_HEIGHT, bitmapHeight, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, attributes);
    return surface != EGL_NO_SURFACE;
}

void* GlCanvas::createContext() {
    if (surface == nullptr) return nullptr;
    // The compatibility profile keeps the old fixed-function calls, which a core profile removes.
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    return context == EGL_NO_CONTEXT ? nullptr : context;
}

bool GlCanvas::makeCurrent(void* context) {
    if (display == nullptr || display == EGL_NO_DISPLAY) return false;
    // A null context releases the current one from the calling thread.
    if (context == nullptr) return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    return eglMakeCurrent(display, surface, surface, context);
}

bool GlCanvas::hasCurrentContext() {
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

void GlCanvas::deleteContext(void* context) {
    // EGL delays the destruction of a context that is still current until it is released.
    if (context != nullptr) eglDestroyContext(display, context);
}

} // namespace platform
