// The group's name in a stroke font of our own: each lower-case letter is a few lines and arcs
// in a unit box (x-height 1, ascenders to 1.7, y up from the baseline), drawn as thick strokes.
#pragma once

#include "tools/skingen/Image.h"

#include <string>
#include <vector>

namespace skingen {

using Stroke = std::vector<Point>;

// The strokes of `text` laid out from `origin` (the baseline's left end, in pixels) with `unit`
// pixels per unit; letters not in the font are skipped.
std::vector<Stroke> layoutLettering(const std::string& text, Point origin, float unit);

// The distance from p to the nearest stroke.
float strokeDistance(const std::vector<Stroke>& strokes, Point p);

} // namespace skingen
