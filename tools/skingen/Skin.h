// The composed 400 x 400 skin: a dark cloudy moon-like disc lit along its right edge, the group
// name in silver lower-case lettering with star ornaments and a cog, four engraved silver stars
// for the buttons (play, next, previous, pause) down the left edge, light bevelled frames around
// the three strips, and the key colour everywhere else with hard edges against it.
#pragma once

#include "tables/WindowTable.h"
#include "tools/skingen/Image.h"

#include <cstdint>

namespace skingen {

inline constexpr Rgb keyColour{static_cast<float>(tables::keyColour >> 16 & 0xff),
                               static_cast<float>(tables::keyColour >> 8 & 0xff),
                               static_cast<float>(tables::keyColour & 0xff)};

Image composeSkin();

} // namespace skingen
