/*
 * Writes one bar of drum hits at a time into per-drum lists, timed in seconds by the tempo map.
 * The section's drum level picks the path: silence, a light hat part, a rising build, or the
 * groove's pattern with crash and fill. Patterns are strings of sixteen steps that line() turns
 * into hits. The lists are indexed by Drum value, an order drumParts() sets up.
 */
#include "tools/trackgen/Drummer.h"

#include <string_view>

namespace trackgen {
namespace {

// One bar in sixteenths: 'X' accent, 'x' normal, 'o' ghost, '.' rest.
struct Pattern {
    std::string_view kick, snare, clap, closedHat, openHat;
};

// Rows are picked by Groove value and columns follow Pattern's fields. line() reads up to sixteen
// characters, so a shorter string would be read past its end.
const Pattern& patternOf(Groove groove) {
    static const std::array<Pattern, 5> patterns{{
        {"X.......X.x.....", "....X.......X...", "....x.......x...", "x.o.x.o.x.o.x.o.", "..............x."},
        {"X...X...X...X...", "................", "....X.......X...", "xoxoxoxoxoxoxoxo", "..x...x...x...x."},
        {"X.....x...X.....", "....X.......X..x", "................", "x.x.x.x.x.x.x.x.", "................"},
        {"X.........X..x..", "....X..o.o..X...", "................", "xoxoxoxoxoxoxoxo", ".......x........"},
        {"X.......X.......", "....X.......X...", "................", "x.x.x.x.x.x.x.x.", "..x...x...x...x."},
    }};
    return patterns[static_cast<size_t>(groove)];
}

// Placement of each drum: kick and snare centred, hats and crash to the sides, toms across.
const std::array<Placement, drumCount>& placements() {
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

float velocityOf(char c) {
    return c == 'X' ? 1.f : c == 'x' ? 0.8f : c == 'o' ? 0.5f : 0.f;
}

// Rests arrive as velocity 0 and are dropped here; a fractional step lands between sixteenths.
void hit(DrumParts& parts, Drum drum, const TempoMap& tempo, int bar, double step, float velocity) {
    if (velocity > 0.f) parts[static_cast<size_t>(drum)].hits.push_back({tempo.at(bar, step), velocity});
}

void line(DrumParts& parts, Drum drum, std::string_view steps, const TempoMap& tempo, int bar, int until) {
    for (int s = 0; s < until; ++s)
        hit(parts, drum, tempo, bar, s, velocityOf(steps[static_cast<size_t>(s)]));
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

void writeDrumBar(Groove groove, const Section& section, int barInSection, const TempoMap& tempo,
                  DrumParts& parts) {
    const Pattern& p = patternOf(groove);
    int bar = section.firstBar + barInSection;
    if (section.drums == 0) return;
    if (section.drums == 1) {
        line(parts, Drum::ClosedHat, p.closedHat, tempo, bar, 16);
        // The kick joins at the halfway bar: bar 4 of 8, counting from 0.
        if (barInSection >= section.bars / 2) hit(parts, Drum::Kick, tempo, bar, 0, 0.8f);
        return;
    }
    if (section.drums == 3) {
        // The build: kicks on the beat, a snare roll doubling its speed halfway, rising.
        float rise = static_cast<float>(barInSection) / static_cast<float>(section.bars);
        int every = barInSection < section.bars / 2 ? 2 : 1;
        for (int s = 0; s < 16; ++s) {
            if (s % 4 == 0) hit(parts, Drum::Kick, tempo, bar, s, 0.9f);
            // Bar and step both feed the velocity, so the roll climbs without a jump at bar lines:
            // over 8 bars, from 0.3 to 0.3 + 0.6 * (7/8 + 15/128) = 0.895.
            if (s % every == 0)
                hit(parts, Drum::Snare, tempo, bar, s, 0.3f + 0.6f * (rise + s / 16.f / section.bars));
            if (s % 2 == 0) hit(parts, Drum::ClosedHat, tempo, bar, s, 0.6f);
        }
        return;
    }
    // Only 8-bar sections get a fill; in their last bar the pattern stops after step 11, except
    // for the closed hats.
    bool fill = section.bars == 8 && barInSection == section.bars - 1;
    int until = fill ? 12 : 16;
    if (barInSection == 0 && section.kind != SectionKind::Breakdown)
        hit(parts, Drum::Crash, tempo, bar, 0, 1.f);
    line(parts, Drum::Kick, p.kick, tempo, bar, until);
    line(parts, Drum::Snare, p.snare, tempo, bar, until);
    line(parts, Drum::Clap, p.clap, tempo, bar, until);
    line(parts, Drum::ClosedHat, p.closedHat, tempo, bar, 16);
    line(parts, Drum::OpenHat, p.openHat, tempo, bar, until);
    if (fill)
        for (int s = 12; s < 16; ++s) {
            // Tom on 12 and 14, snare on 13 and 15, rising from 0.7 to 1.0, each followed by a
            // soft snare half a step later.
            hit(parts, s % 2 == 0 ? Drum::Tom : Drum::Snare, tempo, bar, s, 0.7f + 0.1f * (s - 12));
            hit(parts, Drum::Snare, tempo, bar, s + 0.5, 0.4f);
        }
}

} // namespace trackgen
