/*
 * Draws the rows and the gears and paints the glow the gears are textured with. drawGears runs its
 * beforeThird callback just ahead of the third gear; SceneLayers passes drawRowLayer there, so the
 * rows come after the first two gears and before the third. Both functions use the bound texture
 * and the current colour, which drawRowLayer therefore sets back before returning.
 */
#include "presentation/SceneDrawing.h"

#include "tables/SceneTable.h"

#include <GL/gl.h>

namespace presentation {

namespace {

void drawRows(render::GlRenderer& renderer, const SceneView& view) {
    const float phase = static_cast<float>(view.textPhase) * tables::textPhaseStep;
    const float listPosition = view.selection.listPosition;
    const int current = static_cast<int>(listPosition);
    const Playlist& playlist = view.playlist;
    for (std::size_t i = 0; i < playlist.trackTitles.size(); ++i) {
        // At list position 2.25 no row has d = 0, so no title is large. Row 2 has d = -0.25: its
        // description goes to y 47 - 7.5, cut to 39, and its title to 70 - 2.5, cut to 67. Row 3's
        // title, with d = 0.75, goes to 77.
        float d = static_cast<float>(i) - listPosition;
        const char* title = playlist.trackTitles[i].c_str();
        // The notice is drawn by the row loop, so it needs at least one row to appear.
        const char* description =
            view.noTracks ? tables::noTracksDescription : playlist.trackDescriptions[i].c_str();
        if (d == 0) {
            glColor4f(1, 1, 1, 1);
            renderer.drawWavyText(300, 72, phase, 2, 12, "%s", title);
            glColor4f(1, 1, 1, 0.4f);
            renderer.drawWavyText(302, 74, phase, 2, 12, "%s", title);
            glColor4f(1, 1, 1, 1);
            renderer.drawWavyText(5, 47, phase, 1, 8, "%s", description);
            continue;
        }
        // The description of the row being left (or approached) slides with the list, in the
        // colour the previous row left behind.
        if (static_cast<int>(i) == current)
            renderer.drawWavyText(5, static_cast<int>(47 + 30 * d), phase, 1, 8, "%s", description);
        glColor4f(1, 1, 1, 0.8f);
        renderer.drawText(340, static_cast<int>(70 + 10 * d), 8, "%s", title);
    }
}

} // namespace

void drawRowLayer(SceneGl& gl, const SceneView& view) {
    gl.renderer->beginOverlay();
    glBindTexture(GL_TEXTURE_2D, gl.renderer->fontTexture);
    drawRows(*gl.renderer, view);
    // The loop's last row decides this colour: full white if it is the selected one, white at 0.8
    // otherwise.
    glGetFloatv(GL_CURRENT_COLOR, gl.rowsColour);
    gl.renderer->endOverlay();
    glBindTexture(GL_TEXTURE_2D, gl.glowTexture);
    glColor4f(1, 1, 1, tables::gearAlpha);
}

void paintGlow(render::TextureImage& glow) {
    using namespace tables;
    glow.fillRect(glowFill.r, glowFill.g, glowFill.b, glowFill.a, 0, 0, glowFillSize, glowFillSize);
    glow.drawRings(glowRings.r, glowRings.g, glowRings.b, glowRings.a, glowSize / 2, glowSize / 2,
                   glowRingCount, glowRingIntensity);
}

render::Camera sceneCamera() {
    using namespace tables;
    render::Camera camera;
    camera.set(cameraEye.x, cameraEye.y, cameraEye.z, 1, cameraCentre.x, cameraCentre.y, cameraCentre.z, 1,
               cameraUp.x, cameraUp.y, cameraUp.z, 1);
    return camera;
}

void drawGears(const SceneGl& gl, Gears& gears, int firstDrawn, const std::function<void()>& beforeThird,
               const render::CanvasRect* shown, int shownCount,
               const std::function<void(const render::CanvasRect&)>& beforeFill) {
    // Each gear stands tilted about the same axis; the tilt is undone before moving on to the
    // next gear's place, so the offsets add up in the untilted frame.
    using namespace tables;
    const Point3& axis = gearTiltAxis;
    glBindTexture(GL_TEXTURE_2D, gl.glowTexture);
    glPushMatrix();
    glColor4f(1, 1, 1, gearAlpha);
    for (int i = 0; i < 3; ++i) {
        const GearPlacement& g = gearPlacements[i];
        if (i > 0) {
            glRotatef(-gearTilt, axis.x, axis.y, axis.z);
            glTranslatef(g.offset.x, g.offset.y, g.offset.z);
        }
        glRotatef(gearTilt, axis.x, axis.y, axis.z);
        if (i == 2 && beforeThird) beforeThird();
        // Skipped only after its transforms, because the next gear's offset builds on this one's
        // place.
        if (i < firstDrawn) continue;
        render::Gear& gear = gears[static_cast<std::size_t>(i)];
        // No rectangles means the whole gear, not nothing.
        if (shownCount == 0) {
            gear.draw(g.innerRadius, g.outerRadius, g.width, g.toothDepth);
            continue;
        }
        // A box round the gear: its teeth's tips and its two faces.
        const float reach = g.outerRadius + g.toothDepth / 2, face = g.width / 2;
        const float low[3] = {-reach, -reach, -face}, high[3] = {reach, reach, face};
        // Turned outside the lambda, so this happens once a frame however often drawWithin calls
        // send.
        gear.turn(g.innerRadius, g.outerRadius, g.width, g.toothDepth);
        render::drawWithin(
            low, high, shown, shownCount, [&gear] { gear.send(); }, beforeFill);
    }
    glPopMatrix();
}

} // namespace presentation
