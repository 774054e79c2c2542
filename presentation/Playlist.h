// The playlist and the track selection.
//
// Six rows, each a file, a title and a three-line description. The selection is a position in
// the list that moves in quarter steps, so the list slides from one row to the next over four
// frames: the step the user asks for and three that the frame tick adds. Whenever a step lands on
// a whole row the player is stopped and that row's track is opened, also when it is the row that
// was playing. A step past either end wraps in one step and switches at once. Every step turns
// the first two gears a little (0.2 and 0.4 radians, backwards when stepping back).
// Pausing mutes the player; any step clears the pause label, and the switch that ends the step
// brings the output back.
// Thread rule: user-interface thread only; only the player's own flags are shared with audio.
#pragma once

#include <string>
#include <vector>

namespace presentation {

extern std::vector<std::string> trackFiles;
extern std::vector<std::string> trackTitles;
extern std::vector<std::string> trackDescriptions;

extern float listPosition;
extern bool movingForward;
extern bool paused;

void selectNext();
void selectPrevious();
void togglePause();
void playCurrent();

bool isWholePosition(float position);

// Empties the three lists and puts the selection and the pause back to their start (for tests).
void resetPlaylist();

} // namespace presentation
