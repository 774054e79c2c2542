// What a disk's manifest (disk.toml) may hold: how many tracks, how long a title and a line of a
// description may be, and the largest manifest read, and what the skin check warns of. Skin
// pictures follow tables::skinPieces, font sheets tables/FontTable.h.
//
// One source for the manifest reader, its tests and the tools. Header only, no dependencies.
#pragma once

#include <cstddef>

namespace tables {

struct DiskLimits {
    int minTracks, maxTracks;
    // The selected title is drawn at size 12 (10 pixels a capital) from x 300 of the 156-pixel
    // list strip that starts at x 290: 14 characters (142 pixels) fit, as the longest built-in
    // titles, "LANTERN SKETCH" and "PROJ.SILVERDAL", show.
    int titleCharacters;
    // A description has up to three lines of the 8-pixel font in the 156-pixel description strip;
    // the built-in descriptions are laid out for 23 characters a line.
    int descriptionLines;
    int descriptionCharacters;
    // A manifest is a few kilobytes of text; anything past this is not one.
    std::size_t maxManifestBytes;
};
inline constexpr DiskLimits diskLimits{1, 99, 14, 3, 23, 1 << 20};

// How deep a manifest may nest, checked before the TOML parser sees it: the parser recurses once
// for each part of a dotted key or a table header ("a.b.c" has three) and for each list or table
// opened inside another, so a 300 KB manifest of one key of 100,000 parts overflowed the stack.
// A disk's keys have one or two parts and its values nest two deep; the bounds leave room for
// any manifest written by hand and keep the parser's depth within a few thousand bytes of stack.
struct ManifestNesting {
    int keyParts; // parts of one dotted key or one table header
    int depth;    // lists, inline tables and header brackets opened one inside another
};
inline constexpr ManifestNesting manifestNesting{32, 32};

// What the skin check counts as a key colour that a tint moved: pixels that differ from the key
// colour by at most `nearSteps` in each channel without being it. At least `warnPixels` of them
// are said. A tint of the hue moves the key colour a few steps (-modulate 100,100,160 to
// 255,254,252, 3 steps); the built-in skin's own near-white highlights lie 5 steps off and more,
// and the same tint, kept off the key colour, brings them to 4.
struct NearKeyColour {
    int nearSteps;
    long warnPixels;
};
inline constexpr NearKeyColour nearKeyColour{3, 64};

// The manifest's name in a disk folder, and how a skin picture's file is named: the resource id
// of the built-in picture it replaces, as in resources/ ("118.gif").
inline constexpr const char* manifestName = "disk.toml";
inline constexpr const char* skinPictureExtension = ".gif";

} // namespace tables
