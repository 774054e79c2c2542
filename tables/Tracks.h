// The six built-in tracks: file, title and three-line description of each row of the list.
//
// One source for the playlist, the tests, the track generator and the build: CMake reads the
// file names from the lines that begin with `{"tracks/` (one row per such line, in order), so
// keep each row's file name at the start of its own line.
#pragma once

namespace tables {

struct TrackRow {
    const char* file;
    const char* title;
    const char* description; // three lines; the first two padded to 23 characters
};

inline constexpr TrackRow trackRows[] = {
    {"tracks/hollowmere.ogg", "HOLLOWMERE",
     "EIGHTIES MOOD WITH TWO \nOLD SYNTHS AND DRUMBOX \n-DONE IN A TRACKER."},
    {"tracks/mere2.ogg", "MERE 2",
     "SEQUEL TO HOLLOWMERE   \nFOUND ON AN OLD BACKUP \n-COMPOSED IN A TRACKER."},
    {"tracks/vesper.ogg", "VESPER", "No. 4 AT A SMALL PARTY \nFIRST MADE ON 8 BITS   \n-DONE IN A MODULAR."},
    {"tracks/lantern.ogg", "LANTERN SKETCH",
     "RANKED 5 AT A CONTEST  \nCHIP+SYNTH MIXED STYLE \n-COMPOSED IN A TRACKER."},
    {"tracks/plan_3.ogg", "PLAN NO.3",
     "PLAN NUMBER 3          \nREMIX OF MY CHIP TUNE  \n-DONE IN A TRACKER."},
    {"tracks/silverdal.ogg", "PROJ.SILVERDAL",
     "MEANT TO BE THE MUSIC  \nFOR A PLATFORM GAME    \n-COMPOSED IN A TRACKER."},
};
inline constexpr int trackCount = sizeof trackRows / sizeof trackRows[0];

} // namespace tables
