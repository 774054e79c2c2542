/*
 * Holds copies of a drawn picture in off-screen framebuffers and brings rectangles of them back.
 * create looks up the GL calls, makes the drawing buffer and leaves it bound; keep copies that
 * buffer whole into a slot, and put and putDepth return colour or depth from there. Each of these
 * three binds the drawing buffer again at its end, so ordinary drawing carries on into it. create
 * must have succeeded before any of them, and a slot must be kept before it is put.
 */
#include "render/LayerBuffers.h"

#include "platform/GlCanvas.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <cstring>
#include <memory>
#include <utility>

namespace render {
namespace {

// Mesa's name for a top-down framebuffer (GL_MESA_framebuffer_flip_y), which not every glext.h
// spells yet.
constexpr GLenum framebufferFlipY = 0x8BBB;

} // namespace

// The calls beyond OpenGL 1.1 that the buffers need, looked up once a context.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERPARAMETERIPROC framebufferParameteri = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
};

namespace {

// The pointer type comes from the member passed in, and the compiler cannot check it against the
// name, so the two must be matched by hand.
template <typename Call> bool look(Call& call, const char* name) {
    call = reinterpret_cast<Call>(platform::GlCanvas::procAddress(name));
    return call != nullptr;
}

bool hasExtension(const char* name) {
    const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Without a current context glGetString gives null, which counts as not having the extension.
    if (all == nullptr) return false;
    const std::size_t length = std::strlen(name);
    // strstr also hits inside longer names, so a match counts only between spaces or the ends of
    // the string: GL_EXT_texture is not taken from GL_EXT_texture3D.
    for (const char* at = std::strstr(all, name); at != nullptr; at = std::strstr(at + 1, name))
        if ((at == all || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

bool lookUpCalls(FramebufferCalls& calls) {
    // The extensions are asked for first because an address alone does not prove support: GLX may
    // return one for a call the context lacks.
    return hasExtension("GL_ARB_framebuffer_object") && hasExtension("GL_MESA_framebuffer_flip_y") &&
           look(calls.genFramebuffers, "glGenFramebuffers") &&
           look(calls.deleteFramebuffers, "glDeleteFramebuffers") &&
           look(calls.bindFramebuffer, "glBindFramebuffer") &&
           look(calls.framebufferParameteri, "glFramebufferParameteri") &&
           look(calls.checkFramebufferStatus, "glCheckFramebufferStatus") &&
           look(calls.genRenderbuffers, "glGenRenderbuffers") &&
           look(calls.bindRenderbuffer, "glBindRenderbuffer") &&
           look(calls.renderbufferStorage, "glRenderbufferStorage") &&
           look(calls.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           look(calls.framebufferTexture2D, "glFramebufferTexture2D") &&
           look(calls.blitFramebuffer, "glBlitFramebuffer");
}

// The depth format of the canvas's own buffer, so that depth copies too are memory copies.
struct DepthFormat {
    GLenum storage, attachment;
};
DepthFormat canvasDepthFormat() {
    GLint depthBits = 0, stencilBits = 0;
    // These describe the framebuffer bound at the moment, so create asks before it binds one of
    // its own.
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    // Stencil is tested before depth: a packed buffer reports 24 depth and 8 stencil bits, and the
    // depth count alone would choose a format without stencil.
    if (stencilBits > 0) return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT};
    if (depthBits == 32) return {GL_DEPTH_COMPONENT32, GL_DEPTH_ATTACHMENT};
    if (depthBits == 16) return {GL_DEPTH_COMPONENT16, GL_DEPTH_ATTACHMENT};
    return {GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT};
}

// An 8-bit colour buffer stored blue, green, red, alpha, as the window surface's pixels are, so
// that reading it back is a copy of rows: a texture whose unsized format is given its storage by
// the pixels it is made from (a renderbuffer of GL_RGBA8 is stored red first). The texture bound
// before stays bound.
GLuint makeColourTexture(int width, int height) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint colour = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // With null for the pixels the storage is made but its content is undefined until something is
    // drawn or copied into it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return colour;
}

// A top-down framebuffer with 8-bit colour and `depth` (a renderbuffer of the depth format, made
// when 0); left bound. 0 when incomplete.
GLuint makeFramebuffer(const FramebufferCalls& calls, int width, int height, DepthFormat format,
                       GLuint& depth) {
    GLuint framebuffer = 0;
    calls.genFramebuffers(1, &framebuffer);
    calls.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    calls.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               makeColourTexture(width, height), 0);
    // A depth buffer made here goes back through the reference, so a caller that passes the same
    // variable again shares it among its framebuffers.
    if (depth == 0) {
        calls.genRenderbuffers(1, &depth);
        calls.bindRenderbuffer(GL_RENDERBUFFER, depth);
        calls.renderbufferStorage(GL_RENDERBUFFER, format.storage, width, height);
    }
    calls.framebufferRenderbuffer(GL_FRAMEBUFFER, format.attachment, GL_RENDERBUFFER, depth);
    calls.bindRenderbuffer(GL_RENDERBUFFER, 0);
    calls.framebufferParameteri(GL_FRAMEBUFFER, framebufferFlipY, GL_TRUE);
    if (calls.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return framebuffer;
    calls.bindFramebuffer(GL_FRAMEBUFFER, 0);
    calls.deleteFramebuffers(1, &framebuffer);
    return 0;
}

void copy(const FramebufferCalls& calls, GLuint from, GLuint to, const CanvasRect* rects, int count,
          GLbitfield buffers) {
    // Reading and drawing are left bound to different buffers, which is why the callers bind
    // `drawing` again.
    calls.bindFramebuffer(GL_READ_FRAMEBUFFER, from);
    calls.bindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    for (int i = 0; i < count; ++i) {
        const CanvasRect& r = rects[i];
        // Source and destination are the same rectangle, so nothing is scaled; OpenGL also accepts
        // no filter but GL_NEAREST for depth.
        calls.blitFramebuffer(r.x, r.y, r.x + r.width, r.y + r.height, r.x, r.y, r.x + r.width,
                              r.y + r.height, buffers, GL_NEAREST);
    }
}

} // namespace

bool LayerBuffers::create(int w, int h, int slots) {
    forget();
    auto found = std::make_shared<FramebufferCalls>();
    if (w <= 0 || h <= 0 || slots <= 0 || !lookUpCalls(*found)) return false;
    calls = std::move(found);
    // OpenGL holds an error until it is read. Older ones are drained here so that the check below
    // sees only those of the new buffer.
    while (glGetError() != GL_NO_ERROR) {
    }
    const DepthFormat depth = canvasDepthFormat();
    GLuint drawingDepth = 0;
    const GLuint made = makeFramebuffer(*calls, w, h, depth, drawingDepth);
    if (made == 0 || glGetError() != GL_NO_ERROR) {
        calls->bindFramebuffer(GL_FRAMEBUFFER, 0);
        if (made != 0) calls->deleteFramebuffers(1, &made);
        return false;
    }
    // Size and formats are stored only after success, and keep later builds its copies from them
    // so that they match the drawing buffer.
    drawing = made, width = w, height = h;
    depthStorage = depth.storage, depthAttachment = depth.attachment;
    // 0 marks a slot whose framebuffer has not been made; the first keep makes it.
    kept.assign(static_cast<std::size_t>(slots), 0);
    return true;
}

bool LayerBuffers::keep(int slot) {
    // at() throws for a slot out of range, a negative one included, since the cast turns it into a
    // huge index.
    GLuint& copyBuffer = kept.at(static_cast<std::size_t>(slot));
    if (copyBuffer == 0)
        copyBuffer = makeFramebuffer(*calls, width, height, {depthStorage, depthAttachment}, keptDepth);
    const CanvasRect whole{0, 0, width, height};
    if (copyBuffer != 0)
        copy(*calls, drawing, copyBuffer, &whole, 1, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Needed on failure too, when makeFramebuffer has left framebuffer 0 bound.
    calls->bindFramebuffer(GL_FRAMEBUFFER, drawing);
    return copyBuffer != 0;
}

void LayerBuffers::put(int slot, const CanvasRect* rects, int count) {
    // An entry still 0 would name the window's own framebuffer as the source.
    copy(*calls, kept.at(static_cast<std::size_t>(slot)), drawing, rects, count, GL_COLOR_BUFFER_BIT);
    calls->bindFramebuffer(GL_FRAMEBUFFER, drawing);
}

void LayerBuffers::putDepth(int slot, const CanvasRect& rect) {
    // Through the shared depth buffer this returns the depth of the last keep, whichever slot is
    // named. Keeping slot 0, then slot 1, and calling this with 0 gives the depth saved with slot
    // 1.
    copy(*calls, kept.at(static_cast<std::size_t>(slot)), drawing, &rect, 1, GL_DEPTH_BUFFER_BIT);
    calls->bindFramebuffer(GL_FRAMEBUFFER, drawing);
}

} // namespace render
