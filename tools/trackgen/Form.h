// The shape of a piece and its clock. A form is a list of sections (intro, themes, their
// variation in a new key, breakdown, build, ending); the tempo map turns bars and sixteenths into
// seconds with the style's swing and a closing ritardando. Pure; any thread.
#pragma once

#include "tools/trackgen/Style.h"

#include <vector>

namespace trackgen {

enum class SectionKind { Intro, Theme, Breakdown, Build, Ending };

struct Section {
    SectionKind kind = SectionKind::Theme;
    int firstBar = 0, bars = 8;
    int progression = 0; // index into the style's progressions
    int theme = -1;      // melody: 0 A, 1 B, 2 the bridge's, -1 none
    int transpose = 0;   // semitones
    bool counter = false, arpeggio = false, bass = true, pad = true;
    int drums = 2; // 0 none, 1 light, 2 full, 3 build-up
};

struct FormShape {
    double shortestSeconds = 165.0; // sections are added until the body is this long
    int ritardandoBars = 4;         // the ending slows over these
    double finalTempo = 0.7;        // share of the tempo left at the final chord
};
inline constexpr FormShape formShape{};

std::vector<Section> formFor(const Style& style);
int totalBars(const std::vector<Section>& form);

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
