/*
 * Moves the list position by quarter rows, wrapping at both ends; a position between rows marks a
 * slide, which frameTick carries on in the direction of movingForward.
 */
#include "presentation/Selection.h"

#include <cmath>

namespace presentation {

namespace {

SelectionStep stepped(const Selection& selection) {
    const bool whole = isWholePosition(selection.listPosition);
    return {selection.movingForward, whole, static_cast<std::size_t>(selection.listPosition)};
}

} // namespace

SelectionStep Selection::next(std::size_t rowCount) {
    // With 6 rows, position 5 goes straight to 0, without a slide.
    if (static_cast<float>(rowCount) - 1 > listPosition)
        listPosition = listPosition + 0.25f;
    else
        listPosition = 0;
    movingForward = true;
    paused = false;
    return stepped(*this);
}

SelectionStep Selection::previous(std::size_t rowCount) {
    if (listPosition > 0)
        listPosition = listPosition - 0.25f;
    else
        listPosition = static_cast<float>(rowCount) - 1;
    movingForward = false;
    paused = false;
    return stepped(*this);
}

bool isWholePosition(float position) {
    // Quarters are exact in a float, so the comparison with 0 holds.
    return position - std::floor(position) == 0;
}

// The row a slide is heading for: 2.25 gives 3 forwards, 2.75 gives 2 backwards.
int currentRow(const Selection& selection) {
    const float position = selection.listPosition;
    const float row = selection.movingForward ? std::ceil(position) : std::floor(position);
    return static_cast<int>(row);
}

} // namespace presentation
