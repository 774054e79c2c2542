// The three strips of the canvas that each frame copies into the window: the list, the
// description and the scroller, each 156 pixels wide, copied to x 126. Everything else in the
// window is skin, painted once and drawn again only where the system uncovers it.
#pragma once

struct Strip {
    int sourceX, sourceY, width, height, destinationY;
};
inline constexpr Strip strips[] = {{290, 0, 156, 132, 112}, {0, 30, 156, 43, 254}, {110, 100, 156, 44, 308}};
inline constexpr int destinationX = 126;
