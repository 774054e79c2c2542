/*
 * Writes a bar of drum hits from text patterns in which a character's position is its sixteenth
 * step and the character its strength. writeDrumBar picks the treatment by the section's drum
 * mode; light bars, builds and full grooves all end in hit, which applies the velocity wander,
 * looks up the time and appends to that drum's part. The parts array is indexed by Drum value, so
 * it has to come from drumParts.
 */
#include "tools/trackgen/Drummer.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace trackgen {
namespace {

// Placement of each drum: kick and snare centred, hats and crash to the sides, toms across.
const std::array<Placement, drumCount>& placements() {
    // The order must follow the Drum enumerators, because drumParts picks a placement by the
    // drum's number.
    static const std::array<Placement, drumCount> all{{
        {0.f, 0.05f, 0.f},
        {0.05f, 0.3f, 0.f},
        {-0.1f, 0.4f, 0.1f},
        {0.55f, 0.1f, 0.f},
        {-0.55f, 0.2f, 0.f},
        {-0.4f, 0.3f, 0.3f},
        {0.35f, 0.3f, 0.f},
    }};
    return all;
}

// Unlisted characters are rests: they give 0, which hit drops.
float velocityOf(char c) {
    switch (c) {
    case 'X':
    case 'S':
    case 'T':
    case 'K':
        return 1.f;
    case 'x':
    case 's':
    case 't':
    case 'k':
        return 0.8f;
    case 'o':
        return 0.45f;
    default:
        return 0.f;
    }
}

// A player's give: the same hit never lands twice at quite the same strength. Hashed from where
// it falls, so the piece is the same every time.
float wander(int bar, double step, Drum drum) {
    std::uint32_t h = static_cast<std::uint32_t>(bar * 64 + static_cast<int>(step * 2.0)) * 2654435761u;
    h ^= static_cast<std::uint32_t>(drum) * 40503u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h ^= h >> 13;
    // The remainder runs from 0 to 2000, so the factor lies between 0.92 and 1.08 with a wander of
    // 0.08. An 0.8 hit lands between about 0.74 and 0.86; hit caps the loud ones at 1.
    return 1.f + touch.wander * (static_cast<float>(h % 2001u) / 1000.f - 1.f);
}

void hit(DrumParts& parts, Drum drum, const TempoMap& tempo, int bar, double step, float velocity) {
    if (velocity > 0.f)
        parts[static_cast<size_t>(drum)].hits.push_back(
            {tempo.at(bar, step), std::min(1.f, velocity * wander(bar, step, drum))});
}

void line(DrumParts& parts, Drum drum, std::string_view steps, const TempoMap& tempo, int bar, int until,
          float scale = 1.f) {
    for (int s = 0; s < until && s < static_cast<int>(steps.size()); ++s)
        hit(parts, drum, tempo, bar, s, scale * velocityOf(steps[static_cast<size_t>(s)]));
}

void fill(DrumParts& parts, std::string_view steps, const TempoMap& tempo, int bar) {
    // Fills are aligned to the end of the bar: four characters start at step 12 and finish on step
    // 15.
    int from = 16 - static_cast<int>(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        char c = steps[i];
        Drum drum = c == 't' || c == 'T' ? Drum::Tom : c == 'k' || c == 'K' ? Drum::Kick : Drum::Snare;
        hit(parts, drum, tempo, bar, from + static_cast<int>(i), velocityOf(c));
    }
}

void buildBar(const Section& section, int barInSection, const TempoMap& tempo, DrumParts& parts) {
    // Kicks on the beat, a snare roll doubling its speed halfway, rising.
    int bar = section.firstBar + barInSection;
    // The step term carries the rise on inside the bar, so there is no jump at bar lines. Over 8
    // bars the snare grows from 0.3 to about 0.9 before wander, in eighths for bars 0 to 3 and
    // sixteenths from bar 4.
    float rise = static_cast<float>(barInSection) / static_cast<float>(section.bars);
    int every = barInSection < section.bars / 2 ? 2 : 1;
    for (int s = 0; s < 16; ++s) {
        if (s % 4 == 0) hit(parts, Drum::Kick, tempo, bar, s, 0.9f);
        if (s % every == 0)
            hit(parts, Drum::Snare, tempo, bar, s, 0.3f + 0.6f * (rise + s / 16.f / section.bars));
        if (s % 2 == 0) hit(parts, Drum::ClosedHat, tempo, bar, s, 0.6f);
    }
}

} // namespace

DrumParts drumParts() {
    DrumParts parts;
    for (int d = 0; d < drumCount; ++d) {
        parts[static_cast<size_t>(d)].drum = static_cast<Drum>(d);
        parts[static_cast<size_t>(d)].place = placements()[static_cast<size_t>(d)];
    }
    return parts;
}

void writeDrumBar(const Groove& groove, const Section& section, int barInSection, const TempoMap& tempo,
                  DrumParts& parts) {
    int bar = section.firstBar + barInSection;
    switch (section.drums) {
    case noDrums:
        return;
    case lightDrums:
        line(parts, Drum::Kick, groove.kick, tempo, bar, 16, touch.light);
        line(parts, Drum::ClosedHat, groove.closedHat, tempo, bar, 16, touch.light);
        return;
    case buildDrums:
        buildBar(section, barInSection, tempo, parts);
        return;
    default:
        break;
    }
    int count = barInSection + 1;
    bool longFill = count % formShape.longFillEvery == 0 || count == section.bars;
    bool shortFill = !longFill && count % formShape.fillEvery == 0;
    std::string_view fillSteps = longFill ? groove.longFill : shortFill ? groove.shortFill : "";
    // The groove stops where the fill begins, so the two do not double: an 8-step fill leaves
    // steps 0 to 7 to the groove. The closed hat alone plays on through the fill, and without a
    // fill until is 16.
    int until = 16 - static_cast<int>(fillSteps.size());
    if (barInSection == 0 && section.kind != SectionKind::Breakdown)
        hit(parts, Drum::Crash, tempo, bar, 0, 1.f);
    line(parts, Drum::Kick, groove.kick, tempo, bar, until);
    line(parts, Drum::Snare, groove.snare, tempo, bar, until);
    line(parts, Drum::Clap, groove.clap, tempo, bar, until);
    line(parts, Drum::ClosedHat, groove.closedHat, tempo, bar, 16);
    line(parts, Drum::OpenHat, groove.openHat, tempo, bar, until);
    fill(parts, fillSteps, tempo, bar);
}

} // namespace trackgen
