// The composed 400 x 400 skin: a dark cloudy moon-like disc lit along its right edge, the group
// name in silver lower-case lettering with star ornaments and a cog, four engraved silver stars
// for the buttons (play, next, previous, pause) down the left edge, light bevelled frames around
// the three strips, and the key colour everywhere else with hard edges against it.
#pragma once

#include "tools/skingen/Image.h"

namespace skingen {

inline constexpr Rgb keyColour{255, 252, 255};

Image composeSkin();

} // namespace skingen
