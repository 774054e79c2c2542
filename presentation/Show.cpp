/*
 * Carries out the operations on a Show and takes in what the sound reports back. A step moves the
 * selection, turns the gears and, on a whole row, becomes a switch request; the answer arrives
 * later through takeSwitchOutcomes, which settles whether the list counts as playable. setupScene
 * has to come first, because it creates the scene and fills the playlist that openRow indexes.
 */
#include "presentation/Show.h"

#include "platform/Report.h"

namespace presentation {

namespace {

void reportUnplayable(Show& show, const ShowSound::Outcome& outcome) {
    // When nothing in the list is playable the ended flag is left alone; setting it would send the
    // list round in circles.
    show.nonePlayable = !outcome.anyPlayable;
    if (!outcome.anyPlayable) {
        if (!show.noTrackReported)
            platform::report("AUDIO", "none of the %zu tracks can be played; staying silent",
                             show.playlist.trackFiles.size());
        show.noTrackReported = true;
        return;
    }
    // insert yields true only for a path not yet in the set, so a bad track met on a second lap is
    // passed over without another line.
    if (show.reportedTracks.insert(outcome.path).second)
        platform::report("AUDIO", "cannot play %s: %s", outcome.path.c_str(), outcome.failure.c_str());
    show.sound.setTrackEnded(true); // counts as ended: the next tick slides on
}

// A step goes on to the gears, and where it lands to the sound.
void follow(Show& show, const SelectionStep& step) {
    show.gears.followStep(step);
    if (step.landed) openRow(show, step.row);
}

// The disk's texts in place in its font, the scroller from its start; nothing said yet of its tracks.
void showDisk(Show& show, const disk::Disk& disk) {
    show.playlist = playlistOf(disk);
    show.scene.useFont(disk.font.pixels.empty() ? render::builtInFont() : disk.font);
    show.scroller.setText(disk.scroller);
    show.scroller.scrollIndex = 0;
    show.scroller.scrollPixel = 0;
    show.reportedTracks.clear();
    show.noTrackReported = false;
    show.nonePlayable = false;
}

} // namespace

void setupScene(Show& show, const render::RenderTarget& target, const disk::Disk& disk) {
    show.scene.create(target);
    showDisk(show, disk);
    show.scroller.scrollColour[0] = show.scroller.scrollColour[1] = show.scroller.scrollColour[2] = 1;
    show.textPhase = 0;
    openRow(show, static_cast<std::size_t>(show.selection.listPosition));
    show.selection.paused = false;
}

void changeDisk(Show& show, const disk::Disk& disk) {
    showDisk(show, disk);
    show.selection = Selection{};
    show.scene.layers.forgetKept();
    openRow(show, 0);
}

void selectNext(Show& show) {
    follow(show, show.selection.next(show.playlist.trackTitles.size()));
}

void selectPrevious(Show& show) {
    follow(show, show.selection.previous(show.playlist.trackTitles.size()));
}

void togglePause(Show& show) {
    show.sound.toggleMute();
    // The label is flipped beside the mute, not read back from it, so the two agree only while
    // they change together.
    show.selection.paused = !show.selection.paused;
}

void playCurrent(Show& show) {
    if (show.selection.paused) {
        togglePause(show);
        return;
    }
    // The cast drops the fraction: at 2.75 it is row 2, whichever way the list slides.
    openRow(show, static_cast<std::size_t>(show.selection.listPosition));
}

void openRow(Show& show, std::size_t row) {
    const Playlist& playlist = show.playlist;
    show.sound.switchTo(playlist.trackFiles[row], playlist.trackTitles[row], playlist.trackFiles);
}

void takeSwitchOutcomes(Show& show) {
    ShowSound::Outcome outcome;
    while (show.sound.takeOutcome(outcome)) {
        // A switch that was called off says nothing about its track, so it must not touch
        // nonePlayable.
        if (outcome.calledOff) continue;
        if (outcome.failure.empty())
            show.nonePlayable = false;
        else
            reportUnplayable(show, outcome);
    }
}

bool noTrackCanPlay(const Show& show) {
    return show.nonePlayable;
}

} // namespace presentation
