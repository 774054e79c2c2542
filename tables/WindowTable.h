// The window's fixed layout: its size, the colour key and alpha of the layered window, the six
// skin pictures and where they lie, the canvas and its three strips, and the four buttons.
//
// One source for the musicdisk, its tests, its benchmarks and the skin generator: none of them
// restates a number of this file. Header only, no dependencies, so tools can read it too.
// Coordinates are window pixels, x to the right and y down from the top-left corner.
#pragma once

#include <cstdint>

namespace tables {

inline constexpr int windowWidth = 400;
inline constexpr int windowHeight = 400;
// The window is created at the canvas size first, then moved and sized, centred on the display.
inline constexpr int canvasWidth = 468;
inline constexpr int canvasHeight = 152;

// Pixels of exactly this colour are cut out of the window; the others show at this alpha.
inline constexpr std::uint32_t keyColour = 0xfffcff; // RGB(255, 252, 255)
inline constexpr int windowAlpha = 220;

// A remembered place is used only where the window shows at least this part of its opaque pixels
// (skin and strips, as the skin's own pictures paint them) on one screen: enough to see it and
// to drag it back. Elsewhere the window is centred.
struct Fraction {
    int numerator, denominator;
};
inline constexpr Fraction placeShowsAtLeast{1, 4};

struct SkinPiece {
    int resourceId;
    int x, y;          // where the picture is drawn in the window
    int width, height; // the picture's size in pixels
    bool gif89;        // the separators 116 and 117 are GIF87a, the others GIF89a
};
// In the order start-up adds them; the list of pictures then runs newest first.
inline constexpr SkinPiece skinPieces[] = {
    {123, 0, 0, 126, 400, true},   {118, 126, 0, 156, 112, true},   {121, 126, 353, 156, 47, true},
    {119, 282, 0, 118, 400, true}, {116, 126, 244, 156, 10, false}, {117, 126, 298, 156, 11, false},
};
// The window icon: 64 x 64, its key-coloured pixels transparent.
inline constexpr int iconResourceId = 124;
inline constexpr int iconSize = 64;

struct Strip {
    int sourceX, sourceY; // top-left corner in the canvas
    int width, height;
    int windowX, windowY; // top-left corner in the window
};
// The list, the description and the scroller, each 156 pixels wide, copied to x 126.
inline constexpr Strip strips[] = {
    {290, 0, 156, 132, 126, 112},
    {0, 30, 156, 43, 126, 254},
    {110, 100, 156, 44, 126, 308},
};

// A button: a press strictly inside the rectangle (its borders do not count) runs its action.
struct ButtonRect {
    int left, top, right, bottom;
};
inline constexpr ButtonRect playButton{59, 100, 85, 125};
inline constexpr ButtonRect nextButton{76, 158, 102, 183};
inline constexpr ButtonRect previousButton{40, 213, 65, 236};
inline constexpr ButtonRect pauseButton{78, 265, 104, 289};

} // namespace tables
