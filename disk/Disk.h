// A disk: the folder a musician makes, as its manifest (disk.toml) describes it. Its title names
// the window and the album, the author the artist, the scroller is the credits' text, the skin an
// optional folder of the six skin pictures, and the tracks the list in order: each a file inside
// the folder, the title the list shows and up to three lines of description.
//
// Every path here is resolved and inside the disk's folder; every text the bitmap font draws
// (track titles, descriptions, the scroller) holds only characters it shows.
// A manifest's problems are told as "disk.toml:LINE: what is wrong", one line each.
#pragma once

#include "tables/LoudnessTable.h"

#include <filesystem>
#include <string>
#include <vector>

namespace disk {

// How the disk's tracks are levelled (disk.toml's `loudness`): each to the target, the disk as a
// whole to it (keeping its own differences between tracks), or not at all.
enum class LoudnessMode { Track, Album, Off };

struct Track {
    std::string file;           // as the manifest spells it, relative to the disk's folder
    std::filesystem::path path; // the file, resolved
    std::string title;
    std::vector<std::string> description; // up to three lines
    int line = 0;                         // the manifest line of the track's [[tracks]] header
};

struct Disk {
    std::filesystem::path folder; // resolved
    std::string title;
    std::string author;         // empty when the manifest names none
    std::string scroller;       // empty when the manifest has none
    std::filesystem::path skin; // resolved; empty when the built-in skin is worn
    std::vector<Track> tracks;
    LoudnessMode loudness = LoudnessMode::Track;
    double targetLufs = tables::loudnessLimits.defaultTargetLufs; // disk.toml's `target`
};

struct Problem {
    int line; // 1 for the manifest as a whole (a missing key, a file that cannot be read)
    std::string what;
};

// "disk.toml:LINE: what".
std::string describe(const Problem& problem);

// The description as the scene draws it: the lines joined by newlines.
std::string descriptionText(const Track& track);

} // namespace disk
