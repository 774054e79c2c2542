#include "presentation/Scene.h"

#include "audio/TrackPlayer.h"
#include "presentation/FrameTick.h"
#include "presentation/Playlist.h"
#include "presentation/Scroller.h"
#include "render/BitmapFont.h"
#include "render/Gear.h"

#include <GL/gl.h>

TextureImage fontImage(128, 64, 8);
TextureImage* glowTexture = nullptr;
GlRenderer* renderer = nullptr;

namespace {

// pi / 8 to nine digits: 16 frames make one full turn of the wave.
constexpr float phaseStep = 0.392699075f;

void paintGlow(TextureImage& glow) {
    // 126 x 126, not 128: each copy of the repeating pattern gets a black frame two pixels wide
    // on two sides.
    glow.fillRect(0.345f, 0.38f, 0.564f, 0.8f, 0, 0, 126, 126);
    glow.drawRings(0.545f, 0.58f, 0.764f, 0.8f, 64, 64, 60, 1.2f);
}

void drawRows() {
    const float phase = static_cast<float>(textPhase) * phaseStep;
    const int current = static_cast<int>(listPosition);
    for (std::size_t i = 0; i < trackTitles.size(); ++i) {
        float d = static_cast<float>(i) - listPosition;
        const char* title = trackTitles[i].c_str();
        const char* description = trackDescriptions[i].c_str();
        if (d == 0) {
            glColor4f(1, 1, 1, 1);
            renderer->drawWavyText(300, 72, phase, 2, 12, "%s", title);
            glColor4f(1, 1, 1, 0.4f);
            renderer->drawWavyText(302, 74, phase, 2, 12, "%s", title);
            glColor4f(1, 1, 1, 1);
            renderer->drawWavyText(5, 47, phase, 1, 8, "%s", description);
            continue;
        }
        // The description of the row being left (or approached) slides with the list, in the
        // colour the previous row left behind.
        if (static_cast<int>(i) == current)
            renderer->drawWavyText(5, static_cast<int>(47 + 30 * d), phase, 1, 8, "%s", description);
        glColor4f(1, 1, 1, 0.8f);
        renderer->drawText(340, static_cast<int>(70 + 10 * d), 8, "%s", title);
    }
}

} // namespace

void setupScene(const RenderTarget& target, platform::Window* window) {
    for (const PlaylistRow& row : playlistRows) trackFiles.emplace_back(trackPath(row));
    renderer = new GlRenderer(target);
    renderer->projection->fieldOfView = 15;
    renderer->projection->nearPlane = 1;
    renderer->projection->farPlane = 50;
    renderer->createContext();
    renderer->initState();

    bitmapFont.paintGlyphs(fontImage.pixels.data());
    fontImage.bitsPerPixel = 0; // the alpha-only path: text takes its colour from glColor
    renderer->uploadTexture(fontImage, false);
    renderer->fontTexture = fontImage.textureName;

    auto* camera = new Camera;
    camera->set(-0.65f, -6.0f, -0.2f, 1, -0.65f, 0.0f, -0.2f, 1, 0, 0, 1, 1);
    renderer->camera = camera;
    renderer->applyCamera();
    setupLight();

    glowTexture = new TextureImage(128, 128, 32);
    paintGlow(*glowTexture);
    renderer->uploadTexture(*glowTexture, true);

    for (const PlaylistRow& row : playlistRows) trackTitles.emplace_back(row.title);
    for (const PlaylistRow& row : playlistRows) trackDescriptions.emplace_back(row.description);
    buildScrollText();
    scrollColour[0] = scrollColour[1] = scrollColour[2] = 1;
    scrollIndex = 0;
    textPhase = 0;

    trackPlayer.setWindow(window);
    trackPlayer.openTrack(trackFiles[static_cast<std::size_t>(listPosition)].c_str());
    paused = false;
}

void drawScene() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    renderer->applyCamera();
    drawGears();
    renderer->beginOverlay();
    glBindTexture(GL_TEXTURE_2D, renderer->fontTexture);
    drawRows();
    if (paused) renderer->drawText(300, 130, 8, "Pause...");
    drawScroller(*renderer);
    renderer->endOverlay();
    glFlush();
}

void drawGears() {
    // Each gear stands tilted by 75 degrees about the same axis; the translations add up, so the
    // gears stand at (0, 0, 0), (-2, 3, 0) and (-0.5, -1, -0.8).
    glBindTexture(GL_TEXTURE_2D, glowTexture->textureName);
    glPushMatrix();
    glColor4f(1, 1, 1, 0.9f);
    glRotatef(75, 1, 0, -0.2f);
    gears[0].draw(0.1f, 0.5f, 1.0f, 0.1f);
    glRotatef(-75, 1, 0, -0.2f);
    glTranslatef(-2, 3, 0);
    glRotatef(75, 1, 0, -0.2f);
    gears[1].draw(0.2f, 0.4f, 0.5f, 0.2f);
    glRotatef(-75, 1, 0, -0.2f);
    glTranslatef(1.5f, -4, -0.8f);
    glRotatef(75, 1, 0, -0.2f);
    gears[2].draw(0.2f, 0.5f, 0.7f, 0.2f);
    glPopMatrix();
}
