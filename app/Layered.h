// The layered window: pixels of exactly the key colour RGB(255, 252, 255) become invisible and
// click-through, all others show at alpha/255 where a compositor runs. Without shape support the
// window stays an opaque rectangle and makeLayered says false.
#pragma once

#include "platform/Window.h"

namespace app {

bool makeLayered(platform::Window* window, int alpha);

} // namespace app
