/*
 * Lays out a piece as a list of sections and turns musical positions into seconds. formFor builds
 * a fixed body, pads it until the piece is long enough, then adds the ending and numbers the bars.
 * TempoMap never sees that list: it takes a bar count and slows over its last ritardandoBars, so
 * the ending is given exactly that length.
 */
#include "tools/trackgen/Form.h"

#include <array>
#include <cmath>

namespace trackgen {
namespace {

Section section(SectionKind kind, int bars, int progression, int theme) {
    Section s;
    s.kind = kind;
    s.bars = bars;
    s.progression = progression;
    s.theme = theme;
    return s;
}

} // namespace

std::vector<Section> formFor(const Style& style) {
    std::vector<Section> form;
    Section intro = section(SectionKind::Intro, 8, 0, -1);
    intro.bass = false;
    intro.drums = 1;
    intro.arpeggio = style.arpStep > 0;
    form.push_back(intro);
    Section a = section(SectionKind::Theme, 8, 0, 0);
    form.push_back(a);
    Section b = section(SectionKind::Theme, 8, 1, 1);
    b.arpeggio = style.arpStep > 0;
    form.push_back(b);
    Section aVaried = a;
    aVaried.counter = true;
    form.push_back(aVaried);
    Section breakdown = section(SectionKind::Breakdown, 8, 2, 2);
    breakdown.drums = 0;
    breakdown.bass = false;
    breakdown.arpeggio = style.arpStep > 0;
    form.push_back(breakdown);
    Section build = section(SectionKind::Build, 4, 2, -1);
    build.drums = 3;
    build.arpeggio = style.arpStep > 0;
    form.push_back(build);
    Section aLifted = aVaried;
    aLifted.transpose = style.keyChange;
    aLifted.arpeggio = style.arpStep > 0;
    Section bLifted = b;
    bLifted.transpose = style.keyChange;
    bLifted.counter = true;
    form.push_back(aLifted);
    form.push_back(bLifted);
    // Faster pieces need more music to fill the same time: a solo on the bridge chords, then
    // the themes again.
    double barSeconds = 240.0 / style.bpm;
    // Counts the ending before it is pushed, and at full tempo. The fixed body has 60 bars, 64
    // with the ending: at 120 bpm that is 128 s, so three more sections of 8 bars bring it to 88
    // bars and 176 s.
    auto seconds = [&] { return (totalBars(form) + formShape.ritardandoBars) * barSeconds; };
    Section solo = section(SectionKind::Theme, 8, 2, 2);
    solo.transpose = style.keyChange;
    solo.arpeggio = true;
    const std::array<Section, 4> more{solo, aLifted, bLifted, aVaried};
    for (size_t i = 0; seconds() < formShape.shortestSeconds; ++i) form.push_back(more[i % more.size()]);
    Section ending = section(SectionKind::Ending, formShape.ritardandoBars, 0, 0);
    ending.transpose = style.keyChange;
    form.push_back(ending);
    // Start bars wait until here because the number of added sections depends on the tempo.
    int bar = 0;
    for (Section& s : form) s.firstBar = bar, bar += s.bars;
    return form;
}

int totalBars(const std::vector<Section>& form) {
    int bars = 0;
    for (const Section& s : form) bars += s.bars;
    return bars;
}

TempoMap::TempoMap(const Style& style, int bars)
    : bpm(style.bpm), swing(style.swing), slowFromBeat(4.0 * (bars - formShape.ritardandoBars)),
      slowBeats(4.0 * formShape.ritardandoBars) {}

double TempoMap::atBeat(double beat) const {
    if (beat <= slowFromBeat) return beat * 60.0 / bpm;
    // The tempo falls linearly with the beat to finalTempo at the last bar's end (and stays):
    // the time is the integral of 60 / tempo.
    double c = 1.0 - formShape.finalTempo, x = std::min(1.0, (beat - slowFromBeat) / slowBeats);
    // At x = 1, with finalTempo 0.7 and 16 slow beats, this is -ln(0.7) * 16 / 0.3, about 19
    // beats' worth of time. finalTempo must lie strictly between 0 and 1, since c divides.
    double slowed = -std::log(1.0 - c * x) * slowBeats / c;
    double beyond = std::max(0.0, beat - slowFromBeat - slowBeats) / formShape.finalTempo;
    return (slowFromBeat + slowed + beyond) * 60.0 / bpm;
}

double TempoMap::at(int bar, double sixteenth) const {
    // Swing is a share of a sixteenth and delays only the odd ones: at 0.2, sixteenth 3 of bar 1
    // falls on beat 4 + 3.2 / 4 = 4.8.
    double late = std::fmod(sixteenth, 2.0) >= 1.0 ? swing : 0.0;
    return atBeat(4.0 * bar + (sixteenth + late) / 4.0);
}

} // namespace trackgen
