// What makes each of the six pieces itself: tempo and feel, key, chord progressions, bass line,
// groove and the palette of sounds (voices, drum kit, room). The composer turns a style into a
// score; everything follows from it and its seed, so a piece is the same every time.
#pragma once

#include "tools/trackgen/Drums.h"
#include "tools/trackgen/Effects.h"
#include "tools/trackgen/Mixer.h"
#include "tools/trackgen/Voice.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace trackgen {

enum class BassLine { DrivingEighths, OctaveOffbeat, RootFifth, Walking, Syncopated, Rolling };
// A drum pattern, one bar in sixteenths: 'X' accent, 'x' normal, 'o' ghost, '.' rest. The fills
// take the place of a bar's last four (every fourth bar) or eight (every eighth, and where a
// section ends) sixteenths: 's' snare, 'o' a ghost on it, 't' tom, 'k' kick, capitals accented.
struct Groove {
    std::string_view kick, snare, clap, closedHat, openHat;
    std::string_view shortFill, longFill;
};

struct Instrument {
    Patch patch;
    Placement place;
};

struct Palette {
    Instrument lead, counter, pad, bass, arp; // a part whose patch gain is 0 is left out
    Kit kit;
    Space space;
};

struct Style {
    const char* name;
    double bpm;
    float swing; // off-beat sixteenths are late by this share of a sixteenth
    int tonic;   // MIDI note of the key's root in the bass octave
    bool minor;
    std::array<std::array<int, 4>, 3> progressions; // scale degrees per bar: theme A, theme B, bridge
    int keyChange;                                  // semitones up for the last statement
    BassLine bassLine;
    Groove groove;
    int arpStep;     // sixteenths per arpeggio note (0: no arpeggio)
    int leadDensity; // 0 long notes .. 2 busy
    Palette palette;
    std::uint32_t seed;
    bool padStabs = false; // the pad plays short chords on the off-beat eighths instead of holding
};

int styleCount();
const Style& style(int index);

} // namespace trackgen
