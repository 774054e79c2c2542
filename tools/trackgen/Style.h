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

namespace trackgen {

enum class BassLine { DrivingEighths, OctaveOffbeat, RootFifth, Walking, Syncopated };
enum class Groove { DrumBox, FourOnFloor, Chip, Breakbeat, Bouncy };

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
};

int styleCount();
const Style& style(int index);

} // namespace trackgen
