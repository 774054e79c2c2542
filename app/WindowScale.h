// The window's whole-number magnification for high-resolution screens.
//
// The canvas and the scene stay 468 x 152 and the window 400 x 400 window pixels; on the screen
// each window pixel becomes a block of scale x scale pixels. The scale comes from the command
// line (`--scale N`), else from the GLASSWING_SCALE environment variable, else from the screen:
// 2 from 192 dots per inch up (twice the 96 that the skin is drawn for), 1 below.
// Thread rule: none (pure functions). Limits: whole numbers from 1 to 4.
#pragma once

#include <string>

namespace app {

struct ScaleLimits {
    int smallest = 1;
    int largest = 4;
    int automatic = 0;    // the requested scale that means "choose from the screen"
    int highDpi = 192;    // from here on the screen counts as high resolution
    int highDpiScale = 2; // the scale on such a screen
};
inline constexpr ScaleLimits scaleLimits{};

// Reads a scale from text: a whole number within the limits, nothing else; false otherwise.
bool parseScale(const char* text, int& scale);

// The scale to use: `requested` unless it is automatic, else the environment's value (a value
// that does not parse is ignored with `warning` set), else the one the screen's dpi gives.
int chooseScale(int requested, const char* environment, int screenDpi, std::string& warning);

} // namespace app
