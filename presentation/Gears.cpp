/*
 * Turns selection steps and frames into rotation requests for the gears; the signs and amounts are
 * chosen here, while the easing happens when a gear is drawn.
 */
#include "presentation/Gears.h"

#include "tables/SceneTable.h"

namespace presentation {

Gears::Gears()
    : gears{render::Gear(tables::gearPlacements[0].teeth), render::Gear(tables::gearPlacements[1].teeth),
            render::Gear(tables::gearPlacements[2].teeth)} {}

void Gears::followStep(const SelectionStep& step) {
    const float direction = step.forward ? 1.0f : -1.0f;
    gears[0].rotateBy(0.2f * direction);
    gears[1].rotateBy(0.4f * direction);
}

void Gears::followFrame() {
    gears[2].rotateBy(0.5f);
}

} // namespace presentation
