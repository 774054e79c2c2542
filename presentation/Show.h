// The show: everything the musicdisk presents, owned in one place and passed along explicitly.
//
// A Show holds the playlist, the selection, the wave phase of the titles, the credits scroller,
// the three gears and the scene with its GL objects, and is handed the sound it asks for track
// switches (ShowSound). The input calls the four selection operations on it; each step of the
// selection goes on to the gears (presentation/Gears.h) and, when it lands on a whole row, to the
// sound, which stops the player and opens that row's track. The frame tick draws it and moves it
// on (presentation/FrameTick.h). Nothing of it is global: a test makes one, drives it and drops
// it.
// Pausing mutes the player; any step clears the pause label, and the switch that ends the step
// brings the output back. A track that cannot be played is said once on stderr (path and
// reason) and counts as ended, so the list slides on to the next one; when no track of the list
// can be played the selection stays where it is, silent, and says so once; the description strip
// then says so too.
// Thread rule: user-interface thread only; only the sound is shared with audio.
#pragma once

#include "presentation/Gears.h"
#include "presentation/Playlist.h"
#include "presentation/Scene.h"
#include "presentation/Scroller.h"
#include "presentation/Selection.h"
#include "presentation/ShowSound.h"

#include <cstddef>
#include <set>
#include <string>

namespace presentation {

struct Show {
    explicit Show(ShowSound& sound) : sound(sound) {}

    // What the scene draws the frame from.
    SceneView sceneView() { return {playlist, selection, textPhase, scroller, gears, nonePlayable}; }

    Playlist playlist;
    Selection selection;
    // 0 to 16: the titles' wave phase is textPhase x pi / 8.
    int textPhase = 0;
    Scroller scroller;
    Gears gears;
    Scene scene;
    ShowSound& sound;
    // The unplayable tracks already said on stderr, and whether "none can be played" was said.
    std::set<std::string> reportedTracks;
    bool noTrackReported = false;
    // The last switch's word on the whole list: no track of it can be played (until one plays).
    bool nonePlayable = false;
};

// Built once at start-up: the disk's playlist, the scene on the canvas, the disk's scroller text,
// and the first track (the row the selection stands on) asked for.
void setupScene(Show& show, const render::RenderTarget& target, const disk::Disk& disk);

// Another disk in place of the one shown: its playlist and scroller, the list on its first row,
// unpaused, and that row's track asked for (the one that plays stops as at any switch).
void changeDisk(Show& show, const disk::Disk& disk);

void selectNext(Show& show);
void selectPrevious(Show& show);
void togglePause(Show& show);
// Resumes if paused, otherwise restarts the row the list stands on (or slides from).
void playCurrent(Show& show);
// Stops the player and opens `row`'s track, its title naming the sound stream, then has the next
// row's track (wrapping) opened ahead to follow it: asked of the sound, so it happens a moment
// later, off this thread.
void openRow(Show& show, std::size_t row);
// Says what the switches asked for came to: a track that cannot be played is reported here.
void takeSwitchOutcomes(Show& show);
// Whether the last switch found that no track of the list can be played (until one plays).
bool noTrackCanPlay(const Show& show);

} // namespace presentation
