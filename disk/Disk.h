// A disk: the folder a musician makes, as its manifest (disk.toml) describes it. Its title names
// the window and the album, the author the artist, the scroller is the credits' text, the skin an
// optional folder of the six skin pictures, the font an optional font sheet, and the tracks the list in
// order: each a file inside the folder, the title the list shows and up to three lines of description.
//
// Every path here is resolved and inside the disk's folder; every text the font draws (track
// titles, descriptions, the scroller) holds only characters it shows.
// A manifest's problems are told as "disk.toml:LINE: what is wrong", one line each.
#pragma once

#include "font/Font.h"

#include <filesystem>
#include <string>
#include <vector>

namespace disk {

struct Problem {
    int line; // 1 for the manifest as a whole (a missing key, a file that cannot be read)
    std::string what;
};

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
    render::Font font;          // the disk's font sheet's; no pixels when the built-in font draws
    std::vector<Track> tracks;
    // What is not wrong but likely not meant (a skin whose key colour a tint moved), said on
    // stderr without refusing the disk.
    std::vector<Problem> warnings;
};

// "disk.toml:LINE: what", its control characters escaped (platform/ShownText.h): the problem
// quotes the manifest's texts and paths, which a stranger's disk may fill with terminal escapes.
std::string describe(const Problem& problem);

// The description as the scene draws it: the lines joined by newlines.
std::string descriptionText(const Track& track);

} // namespace disk
