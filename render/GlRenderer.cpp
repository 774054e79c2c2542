/*
 * Drives the fixed-function state for a lit 3D pass with a flat text overlay on top. createContext
 * makes the context current and sets viewport and projection; the GL calls of the other methods go
 * to whatever context is current. beginOverlay and endOverlay swap matrices, lighting, depth test
 * and alpha test and put them back, so they belong in pairs around the text. Texts are laid out
 * into reused vertex arrays, then drawn with one call for a text or a batch.
 */
#include "render/GlRenderer.h"

#include "font/Utf8.h"
#include "platform/GlCanvas.h"
#include "platform/Report.h"
#include "render/TextureImage.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdarg>
#include <cstdio>

namespace render {

Camera::Camera() {
    // applyCamera passes on only x, y and z; w has no effect there.
    eye.w = centre.w = up.w = 1;
}

void Camera::set(float eyeX, float eyeY, float eyeZ, float eyeW, float centreX, float centreY, float centreZ,
                 float centreW, float upX, float upY, float upZ, float upW) {
    eye = {eyeX, eyeY, eyeZ, eyeW};
    centre = {centreX, centreY, centreZ, centreW};
    up = {upX, upY, upZ, upW};
}

GlRenderer::GlRenderer(const RenderTarget& t) : target(t) {}

void GlRenderer::createContext() {
    // The target points at the application's own variables, so the DC and the size are read as
    // they stand at the time of the call.
    platform::GlCanvas* dc = *target.renderDC;
    *target.glContext = dc != nullptr ? dc->createContext() : nullptr;
    if (dc != nullptr) dc->makeCurrent(*target.glContext);
    if (!platform::GlCanvas::hasCurrentContext())
        platform::report("RENDER", "no OpenGL context; the music and the skin go on, the strips stay empty");
    // `projection` must be filled in before this: its fields start at 0, from which gluPerspective
    // gets no usable matrix.
    reshape(*target.width, *target.height);
}

void GlRenderer::initState() {
    glEnable(GL_TEXTURE_2D);
    glClearColor(0.05f, 0, 0.15f, 1);
    glClearDepth(1.0);
    // Unlike the initial GL_LESS, this lets a surface drawn again at the same depth through.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST); // with its initial function GL_ALWAYS: every fragment passes
    glEnable(GL_BLEND);
    // The current colour now feeds the material's ambient and diffuse parts, so glColor still
    // tints lit geometry.
    glEnable(GL_COLOR_MATERIAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glPolygonMode(GL_FRONT, GL_FILL);
    glShadeModel(GL_SMOOTH);
    glPointSize(2);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
}

void GlRenderer::reshape(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Divided as doubles: 468 by 152 gives about 3.08, where integers would give 3. The height
    // must not be 0.
    gluPerspective(projection.fieldOfView, static_cast<double>(width) / static_cast<double>(height),
                   projection.nearPlane, projection.farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GlRenderer::uploadTexture(TextureImage& image, bool repeat) {
    GLenum pixelFormat = GL_ALPHA;
    GLint internalFormat = GL_ALPHA8;
    switch (image.bitsPerPixel) {
    case 8:
        // With four components stored, an alpha-only image reads as red, green and blue 0 plus its
        // alpha. Depths without a case of their own keep GL_ALPHA8, which holds no colour.
        internalFormat = 4;
        break;
    case 24:
        pixelFormat = GL_RGB, internalFormat = 3;
        break;
    case 32:
        pixelFormat = GL_RGBA, internalFormat = 4;
        break;
    default:
        break;
    }
    glGenTextures(1, &image.textureName);
    glBindTexture(GL_TEXTURE_2D, image.textureName);
    // Rows are read without padding. At the initial alignment of 4, a 24-bit image 5 pixels wide,
    // with rows of 15 bytes, would be read in steps of 16 and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    auto w = static_cast<GLsizei>(image.width), h = static_cast<GLsizei>(image.height);
    if (pixelFormat == GL_ALPHA) {
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
        // Only level 0 exists here, and the initial minifying filter wants mipmaps; left at that,
        // the texture would be incomplete and not applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else if (platform::GlCanvas::hasCurrentContext()) {
        // Builds each level the mipmap filter below needs, scaling sizes that are not powers of
        // two.
        gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, w, h, pixelFormat, GL_UNSIGNED_BYTE,
                          image.pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
}

void GlRenderer::applyCamera() {
    // gluLookAt multiplies the current matrix, so the modelview matrix must be current and hold
    // the identity, or the view stacks on what was there.
    gluLookAt(camera.eye.x, camera.eye.y, camera.eye.z, camera.centre.x, camera.centre.y, camera.centre.z,
              camera.up.x, camera.up.y, camera.up.z);
}

// The overlay writes no depth, so a fragment of alpha 0 leaves its pixel as it found it; the
// alpha test drops such fragments, and the rasteriser then skips the blend wherever a glyph's
// cell is empty (most of each text quad) without changing a pixel.
void GlRenderer::beginOverlay() {
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glAlphaFunc(GL_GREATER, 0);
    glMatrixMode(GL_PROJECTION);
    // OpenGL guarantees a projection stack only two deep, so overlays must not be nested.
    glPushMatrix();
    glLoadIdentity();
    // Culling stays on in the overlay, so after this flip of y a quad still has to run
    // counter-clockwise on the screen to show.
    glOrtho(0, *target.width, *target.height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void GlRenderer::endOverlay() {
    // This pops the modelview stack, so whatever draws in the overlay must leave GL_MODELVIEW as
    // the matrix mode.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glAlphaFunc(GL_ALWAYS, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}

void GlRenderer::drawQuads(const std::vector<TextVertex>& vertices, const float* colours) {
    // Taking the address of element 0 below needs at least one vertex.
    if (vertices.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (colours != nullptr) glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(TextVertex), &vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TextVertex), &vertices[0].s);
    if (colours != nullptr) glColorPointer(4, GL_FLOAT, 0, colours);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices.size()));
    if (colours != nullptr) glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void GlRenderer::emitText(int x, int y, float size, const char* text, const Wave& wave) {
    layoutText(quads, x, y, size, text, wave, fontKind);
    drawQuads(quads, nullptr);
}

namespace {

// A formatted text holds up to 255 characters, each up to four bytes of UTF-8.
constexpr std::size_t maxCharacters = 255;
using TextBuffer = char[maxCharacters * 4 + 4];

// Formats into the text buffer and cuts the text after its 255th character.
void formatText(TextBuffer& text, const char* format, va_list arguments) {
    // The buffer holds 1023 bytes and a terminator. A cut made here can split a character, but
    // only past byte 1020, where 255 characters of four bytes end; the second cut then removes the
    // fragment.
    std::vsnprintf(text, sizeof text, format, arguments);
    std::vector<std::size_t> starts;
    codePointStarts(text, starts);
    if (starts.size() > maxCharacters) text[starts[maxCharacters]] = 0;
}

} // namespace

void GlRenderer::drawText(int x, int y, float size, const char* format, ...) {
    if (format == nullptr) return;
    TextBuffer text;
    va_list arguments;
    va_start(arguments, format);
    formatText(text, format, arguments);
    va_end(arguments);
    emitText(x, y, size, text, Wave{});
}

void GlRenderer::drawWavyText(int x, int y, float phase, float amplitude, float size, const char* format,
                              ...) {
    if (format == nullptr) return;
    TextBuffer text;
    va_list arguments;
    va_start(arguments, format);
    formatText(text, format, arguments);
    va_end(arguments);
    emitText(x, y, size, text, Wave{phase, amplitude});
}

void GlRenderer::drawTextRuns(const TextRun* runs, int count) {
    runQuads.clear();
    runColours.clear();
    for (int i = 0; i < count; ++i) {
        const TextRun& run = runs[i];
        layoutText(quads, run.x, run.y, run.size, run.text, run.wave, fontKind);
        // Counts on layoutText starting `quads` afresh for each run; leftovers would be drawn
        // again in the wrong colour.
        runQuads.insert(runQuads.end(), quads.begin(), quads.end());
        // The colour is repeated for each vertex to keep both arrays in step: two quads are eight
        // vertices and 32 floats.
        for (std::size_t v = 0; v < quads.size(); ++v)
            runColours.insert(runColours.end(), run.colour, run.colour + 4);
    }
    drawQuads(runQuads, runColours.data());
    // After a draw from a colour array the current colour is undefined.
    if (count > 0) glColor4fv(runs[count - 1].colour);
}

void GlRenderer::release() {
    platform::GlCanvas* dc = *target.renderDC;
    if (dc == nullptr) return;
    // The context is released from the thread before it is deleted, and the application's pointer
    // is cleared last so that it does not dangle.
    dc->makeCurrent(nullptr);
    dc->deleteContext(*target.glContext);
    *target.glContext = nullptr;
}

void setupLight() {
    const GLfloat ambient[] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat diffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat position[] = {2.0f, -1.0f, 1.0f, 0.0f}; // w = 0: a direction, not a place
    // Light 1, unlike light 0, starts with black diffuse and specular, so it gives no such light
    // until both are set.
    glEnable(GL_LIGHT1);
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    // OpenGL transforms the position by the modelview matrix current at this call: set before the
    // camera is applied, the light stays fixed to the viewer; set after, to the world.
    glLightfv(GL_LIGHT1, GL_POSITION, position);
    glLightfv(GL_LIGHT1, GL_SPECULAR, ambient);
}

} // namespace render
