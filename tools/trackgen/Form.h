// The shape of a piece and its clock. A form is a list of sections (intro, themes, breakdowns,
// builds, ending), each naming the parts that play in it; every piece has its own (Forms.cpp),
// and its own way to end: slowing onto a held chord, ringing out at tempo, or stopping dead on
// a hit. The tempo map turns bars and sixteenths into seconds with the style's swing and, for
// a piece that slows, a closing ritardando. Pure; any thread.
#pragma once

#include "tools/trackgen/Style.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace trackgen {

enum class SectionKind { Intro, Theme, Breakdown, Build, Ending };
enum class Ending { Slowdown, RingOut, HardStop };

// Drum levels of a section.
enum Drums { noDrums = 0, lightDrums = 1, fullDrums = 2, buildDrums = 3 };

struct Section {
    SectionKind kind = SectionKind::Theme;
    int firstBar = 0, bars = 8;
    int progression = 0; // index into the style's progressions
    int theme = -1;      // melody: 0 A, 1 B, 2 the bridge's, -1 none
    int transpose = 0;   // semitones
    bool counter = false, arpeggio = false, bass = true, pad = true;
    int drums = fullDrums;
};

// One line of a form as written: `parts` names what plays besides the lead's theme, a letter
// each: 'p' pad, 'a' arpeggio, 'b' bass, 'c' countermelody, 'k' in the lifted key.
struct SectionRow {
    SectionKind kind;
    int bars, progression, theme;
    std::string_view parts;
    int drums;
};

struct FormPlan {
    std::string_view style; // the name of the style it belongs to
    Ending ending;
    std::span<const SectionRow> rows;
};

// How each kind of ending closes: the final chord's hold and release (a time constant), and
// whether a crash rings with it.
struct EndingShape {
    double holdSeconds, releaseSeconds;
    bool crash;
};

struct FormShape {
    int ritardandoBars = 4;               // a slowing ending slows over these
    double finalTempo = 0.7;              // share of the tempo left at the final chord
    int longestUnchangedBars = 16;        // at most this long without a part entering or leaving
    int fillEvery = 4, longFillEvery = 8; // bars between the drummer's short and long fills
    // The second dropout (a breakdown after the first) begins within this share of the bars.
    double secondDropoutFrom = 0.6, secondDropoutTo = 0.8;
    double silenceAfterSeconds = 0.3; // after the last sound has died away
    std::array<EndingShape, 3> endings{{{1.5, 0.75, true}, {1.5, 0.6, true}, {0.1, 0.1, false}}};
};
inline constexpr FormShape formShape{};

const FormPlan& formPlan(const Style& style);
std::vector<Section> formFor(const Style& style);
int totalBars(const std::vector<Section>& form);
const EndingShape& endingShape(Ending ending);

class TempoMap {
  public:
    TempoMap(const Style& style, int bars);
    // Seconds at a beat (quarter note) from the start, slowing over the last bars.
    double atBeat(double beat) const;
    // Seconds at a sixteenth of a bar, swung.
    double at(int bar, double sixteenth) const;
    double barSeconds() const { return 240.0 / bpm; }

  private:
    double bpm, swing, slowFromBeat, slowBeats;
};

} // namespace trackgen
