/*
 * Lays a style's planned rows end to end as sections and turns musical positions into seconds. The
 * bar count from totalBars is what TempoMap needs, since it finds the start of a slowdown by
 * counting back from the end. Its at method swings a position first and then hands it to atBeat,
 * so the swing stretches with the slowing.
 */
#include "tools/trackgen/Form.h"

#include <cmath>

namespace trackgen {

std::vector<Section> formFor(const Style& style) {
    const FormPlan& plan = formPlan(style);
    std::vector<Section> form;
    int bar = 0;
    for (const SectionRow& row : plan.rows) {
        Section s;
        s.kind = row.kind;
        s.firstBar = bar;
        s.bars = row.bars;
        s.progression = row.progression;
        s.theme = row.theme;
        auto has = [&](char part) { return row.parts.find(part) != std::string_view::npos; };
        s.pad = has('p'), s.arpeggio = has('a'), s.bass = has('b'), s.counter = has('c');
        s.transpose = has('k') ? style.keyChange : 0;
        s.drums = row.drums;
        form.push_back(s);
        bar += s.bars;
    }
    return form;
}

int totalBars(const std::vector<Section>& form) {
    int bars = 0;
    for (const Section& s : form) bars += s.bars;
    return bars;
}

const EndingShape& endingShape(Ending ending) {
    // The enumerator is the index, so the endings table must keep the order of Ending.
    return formShape.endings[static_cast<size_t>(ending)];
}

TempoMap::TempoMap(const Style& style, int bars)
    : bpm(style.bpm), swing(style.swing), slowFromBeat(4.0 * (bars - formShape.ritardandoBars)),
      slowBeats(formPlan(style).ending == Ending::Slowdown ? 4.0 * formShape.ritardandoBars : 0.0) {}

double TempoMap::atBeat(double beat) const {
    // Without a slowdown slowBeats is 0, and leaving here also avoids dividing by it below.
    if (slowBeats <= 0.0 || beat <= slowFromBeat) return beat * 60.0 / bpm;
    // The tempo falls linearly with the beat to finalTempo at the last bar's end (and stays):
    // the time is the integral of 60 / tempo.
    double c = 1.0 - formShape.finalTempo, x = std::min(1.0, (beat - slowFromBeat) / slowBeats);
    // With c = 0.3, the 16 slowing beats last -ln(0.7) * 16 / 0.3, about 19.02 beats at full
    // tempo.
    double slowed = -std::log(1.0 - c * x) * slowBeats / c;
    double beyond = std::max(0.0, beat - slowFromBeat - slowBeats) / formShape.finalTempo;
    return (slowFromBeat + slowed + beyond) * 60.0 / bpm;
}

double TempoMap::at(int bar, double sixteenth) const {
    // Swing is a share of a sixteenth: at 0.2, sixteenth 3 falls on beat 0.8 rather than 0.75.
    double late = std::fmod(sixteenth, 2.0) >= 1.0 ? swing : 0.0;
    return atBeat(4.0 * bar + (sixteenth + late) / 4.0);
}

} // namespace trackgen
