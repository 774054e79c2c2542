/*
 * Cuts the key colour out of a shaped window and sets its opacity.
 */
#include "app/Layered.h"

#include "tables/WindowTable.h"

namespace app {

bool makeLayered(platform::Window* window, int alpha) {
    if (window == nullptr || !window->isShaped()) return false;
    bool shaped = window->setShapeFromKey(tables::keyColour);
    bool translucent = window->setOpacity(static_cast<float>(alpha) / 255.0f);
    // Both calls have run by now, so a failed shape does not prevent the opacity from being set.
    return shaped && translucent;
}

} // namespace app
