// The track selection: a position in the playlist that moves in quarter steps, so the list slides
// from one row to the next over four frames (the step the user asks for and three that the frame
// tick adds).
//
// A step past either end wraps in one step. Each step says what it came to (a SelectionStep):
// its direction, and whether it landed on a whole row, whose track is then to be opened (also
// when it is the row that was playing). The show passes the step on to the gears and the sound
// (presentation/Show.h); the selection itself knows neither. Any step clears the pause label.
// Thread rule: user-interface thread only.
#pragma once

#include <cstddef>

namespace presentation {

struct SelectionStep {
    bool forward;
    bool landed;     // on a whole row
    std::size_t row; // the row landed on
};

struct Selection {
    // One quarter step forward among `rowCount` rows; past the last row it jumps to row 0.
    SelectionStep next(std::size_t rowCount);
    // One quarter step back; before row 0 it jumps to the last row.
    SelectionStep previous(std::size_t rowCount);

    // A multiple of 0.25 in [0, rows - 1]: a whole value selects its row, any other means the
    // list slides between two rows.
    float listPosition = 0;
    // Which way a slide goes on.
    bool movingForward = false;
    // Shown as the pause label; follows the mute of the output.
    bool paused = false;
};

bool isWholePosition(float position);
// The row the list stands on, or mid-step the row it slides to.
int currentRow(const Selection& selection);

} // namespace presentation
