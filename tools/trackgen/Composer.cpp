/*
 * Turns a style into a score: the constructor fixes form, tempo map, themes and instruments, then
 * compose walks the sections bar by bar. writeBar finds the bar's chord and passes its root to the
 * arpeggio and bass writers; add converts bar and step positions into seconds and appends notes to
 * the shared parts. The closing chord goes in last, before the parts are moved into the score, so
 * one Composer yields one score. Themes and lead velocities draw from the same random stream, so
 * reordering the draws changes the piece.
 */
#include "tools/trackgen/Composer.h"

#include "tools/trackgen/Drummer.h"
#include "tools/trackgen/Form.h"
#include "tools/trackgen/Melody.h"

#include <algorithm>
#include <array>

namespace trackgen {
namespace {

constexpr std::array<int, 7> majorScale{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> minorScale{0, 2, 3, 5, 7, 8, 10};

class Composer {
  public:
    explicit Composer(const Style& s)
        : style(s), form(formFor(s)), tempo(s, totalBars(form)), random(s.seed) {
        for (size_t i = 0; i < themes.size(); ++i)
            themes[i] = writeTheme(s.progressions[i], s.leadDensity, random);
        const Palette& p = s.palette;
        // Patches must be in place before the first bar is written, because add reads the part's
        // gain to decide whether to keep a note.
        for (auto [part, instrument] : {std::pair{&lead, &p.lead},
                                        {&counter, &p.counter},
                                        {&pad, &p.pad},
                                        {&bass, &p.bass},
                                        {&arp, &p.arp}})
            part->patch = instrument->patch, part->place = instrument->place;
    }

    Score compose() {
        for (const Section& section : form)
            for (int b = 0; b < section.bars; ++b) writeBar(section, b);
        Score score;
        // Comes before the moves below, since it still adds notes and hits to the same parts.
        score.seconds = writeFinalChord(form.back());
        score.kit = style.palette.kit;
        score.space = style.palette.space;
        score.space.echoSeconds = static_cast<float>(tempo.barSeconds() * 3.0 / 16.0); // a dotted eighth
        for (TonalPart* part : {&pad, &arp, &bass, &counter, &lead})
            if (part->patch.gain > 0.f && !part->notes.empty()) score.tonal.push_back(std::move(*part));
        for (DrumPart& part : drums)
            if (!part.hits.empty()) score.drums.push_back(std::move(part));
        return score;
    }

  private:
    // Degrees may lie below 0 or above 6: d wraps into the scale and the rest becomes whole
    // octaves. Degree -1 in major gives d = 6 and (-1 - 6) / 7 = -1, so 12 semitones down and 11
    // up, one semitone under the tonic.
    double pitch(int degree, int octave, int transpose) const {
        const auto& scale = style.minor ? minorScale : majorScale;
        int d = ((degree % 7) + 7) % 7;
        return style.tonic + transpose + 12 * (octave + (degree - d) / 7) + scale[static_cast<size_t>(d)];
    }

    void add(TonalPart& part, int bar, double step, double steps, double midi, float velocity,
             double legato = 0.9) {
        if (part.patch.gain <= 0.f) return;
        Note n;
        n.start = tempo.at(bar, step);
        // Measured between two tempo-map times, so notes stretch where the tempo slows; a legato
        // factor below 1 then leaves a gap before the next note.
        n.length = (tempo.at(bar, step + steps) - n.start) * legato;
        n.pitch = midi;
        n.velocity = std::clamp(velocity, 0.1f, 1.f);
        part.notes.push_back(n);
    }

    void writeBar(const Section& s, int b) {
        int bar = s.firstBar + b, themeBar = b % themeBars;
        // An ending takes the last bars of the theme and its chords: its final bar, b = s.bars -
        // 1, lands on themeBars - 1.
        if (s.kind == SectionKind::Ending) themeBar = b + themeBars - s.bars;
        const auto& progression = style.progressions[static_cast<size_t>(s.progression)];
        int root = chordOf(progression, themeBar);
        // A build rises without quite reaching full strength: over 8 bars it goes from 0.5 to
        // 0.9375.
        float swell = s.kind == SectionKind::Build   ? 0.5f + 0.5f * b / s.bars
                      : s.kind == SectionKind::Intro ? 0.6f
                                                     : 0.85f;
        if (s.pad)
            for (int tone : {0, 2, 4}) {
                if (!style.padStabs) add(pad, bar, 0, 16, pitch(root + tone, 1, s.transpose), swell, 1.0);
                // Stabs fall on steps 2, 6, 10 and 14, halfway between the beats, and sound for 60
                // % of their two steps.
                for (int offbeat = 2; style.padStabs && offbeat < 16; offbeat += 4)
                    add(pad, bar, offbeat, 2, pitch(root + tone, 1, s.transpose), swell, 0.6);
            }
        if (s.arpeggio) writeArpeggio(s, bar, root);
        if (s.theme >= 0) writeLead(s, bar, themeBar);
        if (s.counter)
            for (int half = 0; half < 2; ++half)
                add(counter, bar, 8 * half, 8, pitch(root + 2 + 2 * half, 1, s.transpose), 0.8f);
        if (s.bass) writeBass(s, bar, root);
        writeDrumBar(style.groove, s, b, tempo, drums);
    }

    void writeArpeggio(const Section& s, int bar, int root) {
        // Without a positive step the arpeggio plays eighths: eight notes, the four tones twice
        // over. A step of 3 gives six notes, the last starting at step 15 and running past the bar
        // line.
        int step = style.arpStep > 0 ? style.arpStep : 2;
        constexpr std::array<int, 4> tones{0, 2, 4, 7};
        for (int i = 0; i * step < 16; ++i)
            add(arp, bar, i * step, step, pitch(root + tones[static_cast<size_t>(i % 4)], 2, s.transpose),
                i % 4 == 0 ? 0.9f : 0.7f, 0.8);
    }

    void writeLead(const Section& s, int bar, int themeBar) {
        bool legato = lead.patch.glideSeconds > 0.f;
        for (const MelodyNote& m : themes[static_cast<size_t>(s.theme)]) {
            if (m.bar != themeBar) continue;
            float velocity = (m.accent ? 1.f : 0.8f) + 0.05f * static_cast<float>(random.below(3) - 1);
            add(lead, bar, m.step, m.length, pitch(m.degree, 2, s.transpose), velocity, legato ? 1.0 : 0.85);
            Note& n = lead.notes.back();
            n.accent = m.accent;
            // A legato note slides when the previous lead note ended less than 10 ms earlier, even
            // in another bar; after a longer rest it starts on its own pitch. Since lastLeadEnd
            // begins at -1, a first note at 0 s sees a gap of 1 s and does not slide.
            if (legato && n.start - lastLeadEnd < 0.01) n.fromPitch = lastLeadPitch;
            lastLeadEnd = n.start + n.length;
            lastLeadPitch = n.pitch;
        }
    }

    void writeBass(const Section& s, int bar, int root) {
        // Semitones are added after the scale lookup, so 7 is a perfect fifth whatever the chord.
        // A sliding note starts from the root's pitch and keeps its full length; a velocity of 1
        // also marks the accent.
        auto at = [&](int step, int steps, int degree, int semitones, float velocity, bool slide = false) {
            add(bass, bar, step, steps, pitch(degree, 0, s.transpose) + semitones, velocity,
                slide ? 1.0 : 0.8);
            if (slide) bass.notes.back().fromPitch = pitch(root, 0, s.transpose);
            bass.notes.back().accent = velocity >= 1.f;
        };
        switch (style.bassLine) {
        case BassLine::DrivingEighths:
            for (int i = 0; i < 8; ++i) at(2 * i, 2, root, i == 7 ? 12 : 0, i % 4 == 0 ? 1.f : 0.8f);
            break;
        case BassLine::OctaveOffbeat:
            for (int i = 0; i < 8; ++i) at(2 * i, 2, root, i % 2 == 1 ? 12 : 0, i % 2 == 1 ? 1.f : 0.7f);
            break;
        case BassLine::RootFifth:
            for (int i = 0; i < 8; ++i) at(2 * i, 2, root + (i % 4 == 2 ? 4 : 0), i % 4 == 3 ? 12 : 0, 0.85f);
            break;
        case BassLine::Rolling:
            // Even sixteenths, the octave above on every third: a sequencer's line across the beat.
            for (int i = 0; i < 16; ++i) at(i, 1, root, i % 3 == 2 ? 12 : 0, 0.75f);
            break;
        case BassLine::Walking:
            for (int i = 0; i < 4; ++i)
                at(4 * i, 4, root + std::array{0, 2, 4, 5}[static_cast<size_t>(i)], 0, 0.9f);
            break;
        case BassLine::Syncopated: {
            // Step, semitones above the root, accent flag; the notes an octave up are the ones
            // that slide.
            constexpr std::array<std::array<int, 3>, 7> line{
                {{0, 0, 1}, {3, 0, 0}, {6, 12, 0}, {8, 0, 1}, {10, 7, 0}, {12, 0, 0}, {14, 12, 0}}};
            for (const auto& n : line) at(n[0], 2, root, n[1], n[2] ? 1.f : 0.75f, n[1] == 12);
            break;
        }
        }
    }

    // The closing chord on the bar after the form, held and let go as the piece's ending asks;
    // returns the piece's length, long enough for the chord and the room to die away.
    double writeFinalChord(const Section& ending) {
        const EndingShape& shape = endingShape(formPlan(style).ending);
        int bar = ending.firstBar + ending.bars;
        double start = tempo.at(bar, 0);
        double last = start;
        auto ring = [&](TonalPart& part, double midi, float velocity) {
            if (part.patch.gain <= 0.f) return;
            // Bypasses add because the hold is given in seconds by the ending's shape, not in
            // steps of the tempo map.
            part.notes.push_back({start, shape.holdSeconds, midi, -1.0, velocity, false,
                                  static_cast<float>(shape.releaseSeconds)});
            last = std::max(last, start + soundingSeconds(part.patch, part.notes.back()));
        };
        for (int tone : {0, 2, 4, 7}) ring(pad, pitch(tone, 1, ending.transpose), 0.9f);
        ring(bass, pitch(0, 0, ending.transpose), 1.f);
        ring(lead, pitch(0, 2, ending.transpose), 0.9f);
        ring(counter, pitch(4, 1, ending.transpose), 0.8f);
        if (shape.crash)
            drums[static_cast<size_t>(Drum::Crash)].hits.push_back({start, 1.f});
        else
            drums[static_cast<size_t>(Drum::Snare)].hits.push_back({start, 1.f});
        drums[static_cast<size_t>(Drum::Kick)].hits.push_back({start, 1.f});
        last = std::max(last, start + style.palette.space.reverbSeconds);
        return last + formShape.silenceAfterSeconds;
    }

    const Style& style;
    std::vector<Section> form;
    // Must stay declared after form: members initialise in declaration order, and this one counts
    // the form's bars.
    TempoMap tempo;
    Random random;
    std::array<std::vector<MelodyNote>, 3> themes;
    TonalPart lead, counter, pad, bass, arp;
    DrumParts drums = drumParts();
    double lastLeadEnd = -1.0, lastLeadPitch = 0.0;
};

} // namespace

Score compose(const Style& style) {
    return Composer(style).compose();
}

// Four beats of 60 / bpm seconds: 120 bpm gives 2 s.
double barSeconds(const Style& style) {
    return 240.0 / style.bpm;
}

} // namespace trackgen
