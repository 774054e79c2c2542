// One full frame of the scene as the musicdisk draws it: three lit, textured gears, about a
// hundred text quads (titles, a description, three scroller layers) in the overlay, and the
// read-back of the three strips into the canvas bitmap.
//
//   bench/frame_bench
// For a repeatable instruction count, `--frames=N` renders five warm-up frames (the first ones
// compile shaders) and then N frames, without the benchmark library; run it under callgrind with
// Mesa on one thread, for two values of N, and divide the difference by the difference of N:
//   LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true valgrind --tool=callgrind bench/frame_bench --frames=10
#include "platform/GlCanvas.h"
#include "render/BitmapFont.h"
#include "render/Gear.h"
#include "render/GlRenderer.h"
#include "render/TextureImage.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>

namespace {

struct Scene {
    Scene() {
        canvas.createBitmap(width, height);
        canvas.setPixelFormat(canvas.choosePixelFormat({24, 32}));
        renderer.projection->fieldOfView = 15;
        renderer.projection->nearPlane = 1;
        renderer.projection->farPlane = 50;
        renderer.createContext();
        renderer.initState();
        bitmapFont.paintGlyphs(font.pixels.data());
        font.bitsPerPixel = 0;
        renderer.uploadTexture(font, false);
        camera.set(-0.65f, -6.0f, -0.2f, 1, -0.65f, 0, -0.2f, 1, 0, 0, 1, 1);
        renderer.camera = &camera;
        renderer.applyCamera();
        setupLight();
        glow.fillRect(0.345f, 0.38f, 0.564f, 0.8f, 0, 0, 126, 126);
        glow.drawRings(0.545f, 0.58f, 0.764f, 0.8f, 64, 64, 60, 1.2f);
        renderer.uploadTexture(glow, true);
    }

    void frame() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        renderer.applyCamera();
        glBindTexture(GL_TEXTURE_2D, glow.textureName);
        glPushMatrix();
        glColor4f(1, 1, 1, 0.9f);
        gearAt(gears[0], 0, 0, 0, 0.1f, 0.5f, 1.0f, 0.1f);
        gearAt(gears[1], -2, 3, 0, 0.2f, 0.4f, 0.5f, 0.2f);
        gearAt(gears[2], 1.5f, -4, -0.8f, 0.2f, 0.5f, 0.7f, 0.2f);
        glPopMatrix();
        gears[2].rotateBy(0.5f);
        renderer.beginOverlay();
        glBindTexture(GL_TEXTURE_2D, renderer.fontTexture);
        glColor4f(1, 1, 1, 1);
        renderer.drawWavyText(300, 72, 0.4f, 2, 12, "HOLLOWMERE");
        renderer.drawWavyText(302, 74, 0.4f, 2, 12, "HOLLOWMERE");
        renderer.drawWavyText(5, 47, 0.4f, 1, 8,
                              "EIGHTIES MOOD WITH TWO \nOLD SYNTHS AND DRUMBOX \n-DONE IN A TRACKER.");
        for (int row = 0; row < 5; ++row) renderer.drawText(340, 80 + 10 * row, 8, "PROJ.SILVERDAL");
        for (int layer = 0; layer < 3; ++layer)
            renderer.drawWavyText(110, 130, 1.0f, 3, 12, "Sablewyn presents:");
        renderer.endOverlay();
        glFlush();
        canvas.readBack(290, 0, 156, 132);
        canvas.readBack(0, 30, 156, 43);
        canvas.readBack(110, 100, 156, 44);
    }

    void gearAt(Gear& gear, float x, float y, float z, float inner, float outer, float w, float depth) {
        glTranslatef(x, y, z);
        glRotatef(75, 1, 0, -0.2f);
        gear.draw(inner, outer, w, depth);
        glRotatef(-75, 1, 0, -0.2f);
    }

    int width = 468, height = 152;
    platform::GlCanvas canvas;
    platform::GlCanvas* dc = &canvas;
    void* context = nullptr;
    GlRenderer renderer{RenderTarget{&dc, &context, &width, &height}};
    TextureImage font{128, 64, 8};
    TextureImage glow{128, 128, 32};
    Camera camera;
};

Scene& warmScene() {
    static Scene scene;
    static bool warm = false;
    for (int i = 0; i < 5 && !warm; ++i) scene.frame(); // shaders compile on the first frames
    warm = true;
    return scene;
}

void fullFrame(benchmark::State& state) {
    Scene& scene = warmScene();
    for (auto _ : state) scene.frame();
}

BENCHMARK(fullFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], "--frames=", 9) == 0) {
        Scene& scene = warmScene();
        for (int i = std::atoi(argv[1] + 9); i > 0; --i) scene.frame();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
