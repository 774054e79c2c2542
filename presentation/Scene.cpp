#include "presentation/Scene.h"

#include "audio/TrackPlayer.h"
#include "presentation/FrameTick.h"
#include "presentation/Playlist.h"
#include "presentation/SceneLayers.h"
#include "presentation/Scroller.h"
#include "render/BitmapFont.h"
#include "render/Gear.h"
#include "tables/SceneTable.h"
#include "tables/Tracks.h"

#include <GL/gl.h>

namespace presentation {

render::TextureImage fontImage(128, 64, 8);
render::TextureImage* glowTexture = nullptr;
render::GlRenderer* renderer = nullptr;

namespace {

// pi / 8 to nine digits: 16 frames make one full turn of the wave.
constexpr float phaseStep = 0.392699075f;

void drawRows() {
    const float phase = static_cast<float>(textPhase) * phaseStep;
    const int current = static_cast<int>(listPosition);
    for (std::size_t i = 0; i < trackTitles.size(); ++i) {
        float d = static_cast<float>(i) - listPosition;
        const char* title = trackTitles[i].c_str();
        const char* description =
            noTrackCanPlay() ? tables::noTracksDescription : trackDescriptions[i].c_str();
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

// The colour the rows leave behind, which the pause label takes.
GLfloat rowsColour[4] = {1, 1, 1, 1};

} // namespace

void drawRowLayer() {
    renderer->beginOverlay();
    glBindTexture(GL_TEXTURE_2D, renderer->fontTexture);
    drawRows();
    glGetFloatv(GL_CURRENT_COLOR, rowsColour);
    renderer->endOverlay();
    glBindTexture(GL_TEXTURE_2D, glowTexture->textureName);
    glColor4f(1, 1, 1, tables::gearAlpha);
}

void paintGlow(render::TextureImage& glow) {
    using namespace tables;
    glow.fillRect(glowFill.r, glowFill.g, glowFill.b, glowFill.a, 0, 0, glowFillSize, glowFillSize);
    glow.drawRings(glowRings.r, glowRings.g, glowRings.b, glowRings.a, glowSize / 2, glowSize / 2,
                   glowRingCount, glowRingIntensity);
}

void setupScene(const render::RenderTarget& target, platform::Window* window) {
    for (const tables::TrackRow& row : tables::trackRows) trackFiles.emplace_back(trackPath(row));
    renderer = new render::GlRenderer(target);
    renderer->projection->fieldOfView = tables::fieldOfView;
    renderer->projection->nearPlane = tables::nearPlane;
    renderer->projection->farPlane = tables::farPlane;
    renderer->createContext();
    renderer->initState();
    forgetLayers();

    render::bitmapFont.paintGlyphs(fontImage.pixels.data());
    fontImage.bitsPerPixel = 0; // the alpha-only path: text takes its colour from glColor
    renderer->uploadTexture(fontImage, false);
    renderer->fontTexture = fontImage.textureName;

    renderer->camera = newCamera();
    renderer->applyCamera();
    render::setupLight();

    glowTexture = new render::TextureImage(tables::glowSize, tables::glowSize, 32);
    paintGlow(*glowTexture);
    renderer->uploadTexture(*glowTexture, true);

    for (const tables::TrackRow& row : tables::trackRows) trackTitles.emplace_back(row.title);
    for (const tables::TrackRow& row : tables::trackRows) trackDescriptions.emplace_back(row.description);
    buildScrollText();
    scrollColour[0] = scrollColour[1] = scrollColour[2] = 1;
    scrollIndex = 0;
    textPhase = 0;

    audio::trackPlayer.setWindow(window);
    openRow(static_cast<std::size_t>(listPosition));
    paused = false;
}

void releaseScene() {
    if (renderer == nullptr) return;
    renderer->release();
    delete renderer->camera;
    delete renderer;
    delete glowTexture;
    renderer = nullptr;
    glowTexture = nullptr;
}

void drawScene() {
    drawBackground();
    renderer->beginOverlay();
    glBindTexture(GL_TEXTURE_2D, renderer->fontTexture);
    glColor4fv(rowsColour);
    if (paused) renderer->drawText(300, 130, 8, "Pause...");
    drawScroller(*renderer);
    renderer->endOverlay();
    glFlush();
}

render::Camera* newCamera() {
    using namespace tables;
    auto* camera = new render::Camera;
    camera->set(cameraEye.x, cameraEye.y, cameraEye.z, 1, cameraCentre.x, cameraCentre.y, cameraCentre.z, 1,
                cameraUp.x, cameraUp.y, cameraUp.z, 1);
    return camera;
}

void drawGears(int firstDrawn, void (*beforeThird)(), const render::CanvasRect* shown, int shownCount,
               void (*beforeFill)(const render::CanvasRect&)) {
    // Each gear stands tilted about the same axis; the tilt is undone before moving on to the
    // next gear's place, so the offsets add up in the untilted frame.
    using namespace tables;
    const Point3& axis = gearTiltAxis;
    glBindTexture(GL_TEXTURE_2D, glowTexture->textureName);
    glPushMatrix();
    glColor4f(1, 1, 1, gearAlpha);
    for (int i = 0; i < 3; ++i) {
        const GearPlacement& g = gearPlacements[i];
        if (i > 0) {
            glRotatef(-gearTilt, axis.x, axis.y, axis.z);
            glTranslatef(g.offset.x, g.offset.y, g.offset.z);
        }
        glRotatef(gearTilt, axis.x, axis.y, axis.z);
        if (i == 2 && beforeThird != nullptr) beforeThird();
        if (i < firstDrawn) continue;
        render::Gear& gear = render::gears[i];
        if (shownCount == 0) {
            gear.draw(g.innerRadius, g.outerRadius, g.width, g.toothDepth);
            continue;
        }
        // A box round the gear: its teeth's tips and its two faces.
        const float reach = g.outerRadius + g.toothDepth / 2, face = g.width / 2;
        const float low[3] = {-reach, -reach, -face}, high[3] = {reach, reach, face};
        gear.turn(g.innerRadius, g.outerRadius, g.width, g.toothDepth);
        render::drawWithin(
            low, high, shown, shownCount, [&gear] { gear.send(); }, beforeFill);
    }
    glPopMatrix();
}

} // namespace presentation
