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
// A track that cannot be played is said once on stderr (path and reason) and counts as ended, so
// the list slides on to the next one; when no track of the list can be played the selection stays
// where it is, silent, and says so once; the description strip then says so too.
// Thread rule: user-interface thread only; only the player's own flags and the track switcher are
// shared with audio.
#pragma once

#include "tables/Tracks.h"

#include <cstddef>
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
// Stops the player and opens row `row`'s track, its title naming the sound stream: asked of the
// track switcher, so it happens a moment later, off this thread.
void openRow(std::size_t row);
// Says what the switches asked for came to: a track that cannot be played is reported here.
void takeSwitchOutcomes();
// Whether the track that plays has ended; a track asked for and not yet open has not.
bool trackHasEnded();
// Whether the last switch found that no track of the list can be played (until one plays).
bool noTrackCanPlay();

bool isWholePosition(float position);
// The row the list stands on, or mid-step the row it slides to.
int currentRow();

// The folder the rows' files are read from: tracks/ under the working directory unless the
// start-up found them elsewhere. Set before setupScene builds `trackFiles`.
extern std::string trackFolder;
// A row's file name without its folder, and the path it is read from.
std::string trackFileName(const tables::TrackRow& row);
std::string trackPath(const tables::TrackRow& row);

// Empties the three lists and puts the selection and the pause back to their start (for tests).
void resetPlaylist();

} // namespace presentation
