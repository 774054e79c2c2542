// The renderer: the OpenGL side of the musicdisk.
//
// It creates the rendering context on the canvas (the application's renderDC), sets the fixed
// rendering state once, sets up the perspective for the 468 x 152 canvas, places the camera,
// switches between the 3D pass and a 2D overlay in canvas pixels (origin top left, y down), and
// uploads texture images. It also draws text (plain and wavy) with the bitmap font. Everything is
// OpenGL 1.1 fixed-function, drawn from vertex arrays; no GL result is examined. Textures and
// buffers are not deleted one by one: `release` deletes the whole context (and with it all they
// hold) once the frames are over.
// Thread rule: the user-interface thread, on which the context is current.
#pragma once

#include "font/TextLayout.h"

#include <cstdint>
#include <vector>

namespace platform {
class GlCanvas;
}

namespace render {

class TextureImage;

struct Projection {
    float fieldOfView = 0; // vertical, degrees
    float nearPlane = 0;
    float farPlane = 0;
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Camera {
    Camera();
    void set(float eyeX, float eyeY, float eyeZ, float eyeW, float centreX, float centreY, float centreZ,
             float centreW, float upX, float upY, float upZ, float upW);
    Vector4 eye, centre, up;
};

// The application's canvas pieces the renderer works on: the DC it renders to, the context it
// makes there, and the canvas size.
struct RenderTarget {
    platform::GlCanvas** renderDC;
    void** glContext;
    const int* width;
    const int* height;
};

// One text of a draw of several: where it starts, its size and wave, its colour (red, green,
// blue, alpha) and the text itself, drawn as it is (no formatting, no cut).
struct TextRun {
    int x, y;
    float size;
    Wave wave;
    const float* colour;
    const char* text;
};

class GlRenderer {
  public:
    explicit GlRenderer(const RenderTarget& target);

    void createContext();
    void initState();
    void reshape(int width, int height);
    void uploadTexture(TextureImage& image, bool repeat);
    void applyCamera();
    void beginOverlay();
    void endOverlay();
    // Text longer than 255 characters (code points, not bytes) is cut at 255. Call inside the
    // overlay with the font texture bound and the colour set.
    void drawText(int x, int y, float size, const char* format, ...) __attribute__((format(printf, 5, 6)));
    void drawWavyText(int x, int y, float phase, float amplitude, float size, const char* format, ...)
        __attribute__((format(printf, 7, 8)));
    // The texts in one draw, each quad in its text's colour: the pixels of drawing them one after
    // another with that colour set, for one draw instead of one a text (the software rasteriser
    // pays for each draw well beyond its quads). That holds while every quad lies inside the
    // canvas: Mesa splits the quads of a draw that needs clipping into triangles another way, all
    // of them. Leaves the last text's colour current, as those draws would. Call inside the
    // overlay with the font texture bound.
    void drawTextRuns(const TextRun* runs, int count);
    void release();

    Projection projection;
    Camera camera;
    std::uint32_t fontTexture = 0;
    // How the font texture's cells are laid out: the built-in font's or a disk's font sheet's.
    FontKind fontKind = FontKind::builtIn;

  private:
    // Lays the text out and draws its quads from the layout's arrays in one draw (see Gear.h).
    void emitText(int x, int y, float size, const char* text, const Wave& wave);
    // Draws the quads from their array in one draw, with a colour a vertex (four floats each)
    // when `colours` is given, else in the current colour.
    static void drawQuads(const std::vector<TextVertex>& vertices, const float* colours);

    RenderTarget target;
    std::vector<TextVertex> quads;
    std::vector<TextVertex> runQuads;
    std::vector<float> runColours; // four a vertex
};

void setupLight();

} // namespace render
