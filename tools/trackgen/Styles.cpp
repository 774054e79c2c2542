// The six palettes. Each piece gets voices, a drum kit, a groove and a room of its own so that
// no two sound alike; the comments say what each is after. Built once on first use, read-only
// afterwards.
#include "tools/trackgen/Style.h"

#include "tools/trackgen/Targets.h"

namespace trackgen {
namespace {

Instrument instrument(Patch patch, float pan, float reverb, float chorus, float echo = 0.f,
                      float spreadMs = 0.f) {
    return {patch, {pan, reverb, chorus, echo, spreadMs}};
}

Patch patch(Wave wave, float gain) {
    Patch p;
    p.wave = wave;
    p.gain = gain;
    return p;
}

Patch none() {
    return patch(Wave::Sine, 0.f);
}

// hollowmere: eighties mood, two old synths over a drum box. A brassy detuned saw lead with a
// filter that opens on every note, a slow PWM string pad, a plucked saw bass, a big plate.
Palette hollowmere() {
    Palette p;
    Patch lead = patch(Wave::Saw, 0.2f);
    lead.unison = 2, lead.detuneCents = 8.f;
    lead.amp = {0.01f, 0.4f, 0.7f, 0.18f};
    lead.cutoffHz = 1400.f, lead.resonance = 0.35f, lead.envelopeOctaves = 2.f, lead.keyTrack = 0.5f;
    lead.filterEnvelope = {0.01f, 0.3f, 0.2f, 0.2f};
    lead.vibratoCents = 18.f, lead.vibratoHz = 5.2f, lead.vibratoDelay = 0.2f, lead.vibratoRise = 0.35f;
    lead.glideSeconds = 0.03f;
    p.lead = instrument(lead, 0.2f, 0.35f, 0.2f, 0.35f, 0.f);
    Patch strings = patch(Wave::Pulse, 0.07f);
    strings.pulseWidth = 0.5f, strings.pwmDepth = 0.3f, strings.pwmRate = 0.4f;
    strings.amp = {0.6f, 1.f, 0.85f, 0.5f};
    strings.cutoffHz = 3000.f, strings.lfoOctaves = 0.6f, strings.lfoHz = 0.07f;
    p.pad = instrument(strings, -0.5f, 0.5f, 0.7f, 0.f, 12.f);
    Patch bass = patch(Wave::Saw, 0.18f);
    bass.amp = {0.003f, 0.18f, 0.5f, 0.05f};
    bass.cutoffHz = 260.f, bass.resonance = 0.45f, bass.envelopeOctaves = 2.5f, bass.keyTrack = 0.6f;
    bass.filterEnvelope = {0.002f, 0.12f, 0.f, 0.1f};
    p.bass = instrument(bass, 0.f, 0.05f, 0.f);
    Patch echo = lead;
    echo.unison = 1, echo.gain = 0.1f, echo.cutoffHz = 2200.f, echo.vibratoCents = 10.f;
    p.counter = instrument(echo, -0.65f, 0.5f, 0.3f, 0.f, 9.f);
    p.arp = instrument(none(), 0.f, 0.f, 0.f);
    p.kit = {false,  48.f,   110.f, 0.22f, 0.3f,  200.f, 0.5f,  0.14f,
             2500.f, 7000.f, 0.04f, 0.25f, 0.85f, 0.85f, 110.f, 0.55f};
    p.space = {2.6f, 1.3f, 0.35f, 0.6f, 0.45f, 3.5f, 0.6f};
    p.space.highCutHz = 14000.f; // the metallic hats' top octave, softened
    return p;
}

// mere2: the sequel, on a different pair of synths: a bright detuned-saw lead that
// slides, glassy triangle stabs with a sub-octave on the off-beats, a rolling sixteenth-note sequencer bass
// that jumps an octave across the beat, a plucked arpeggio in dotted eighths, four on the floor.
Palette mere2() {
    Palette p;
    Patch lead = patch(Wave::Saw, 0.17f);
    lead.unison = 2, lead.detuneCents = 12.f;
    lead.amp = {0.02f, 0.5f, 0.8f, 0.25f};
    lead.cutoffHz = 7000.f, lead.resonance = 0.2f, lead.envelopeOctaves = 1.f, lead.keyTrack = 0.3f;
    lead.vibratoCents = 12.f, lead.vibratoHz = 6.f, lead.vibratoDelay = 0.25f, lead.vibratoRise = 0.4f;
    lead.glideSeconds = 0.06f;
    p.lead = instrument(lead, -0.15f, 0.4f, 0.4f, 0.25f, 3.f);
    Patch glass = patch(Wave::Triangle, 0.24f);
    glass.octaveMix = 0.5f;
    glass.amp = {0.004f, 0.2f, 0.5f, 0.12f}; // short off-beat stabs
    glass.filter = FilterMode::HighPass, glass.cutoffHz = 180.f;
    p.pad = instrument(glass, 0.5f, 0.6f, 0.8f, 0.f, 12.f);
    Patch bass = patch(Wave::Pulse, 0.15f);
    bass.pulseWidth = 0.35f;
    bass.amp = {0.002f, 0.1f, 0.6f, 0.04f};
    bass.cutoffHz = 500.f, bass.resonance = 0.2f, bass.envelopeOctaves = 1.5f;
    p.bass = instrument(bass, 0.f, 0.05f, 0.f);
    Patch pluck = patch(Wave::Saw, 0.08f);
    pluck.amp = {0.001f, 0.12f, 0.f, 0.08f};
    pluck.cutoffHz = 1600.f, pluck.resonance = 0.6f, pluck.envelopeOctaves = 2.5f;
    pluck.filterEnvelope = {0.001f, 0.08f, 0.f, 0.05f};
    pluck.lfoOctaves = 1.f, pluck.lfoHz = 0.05f;
    p.arp = instrument(pluck, 0.65f, 0.3f, 0.f, 0.3f, 9.f);
    Patch counter = patch(Wave::Sine, 0.12f);
    counter.amp = {0.05f, 0.5f, 0.8f, 0.3f};
    counter.vibratoCents = 8.f;
    p.counter = instrument(counter, -0.6f, 0.5f, 0.5f, 0.f, 9.f);
    p.kit = {false,  50.f,  140.f, 0.3f, 0.5f,  220.f, 0.3f, 0.1f, 3500.f,
             8500.f, 0.03f, 0.12f, 0.3f, 0.85f, 130.f, 0.4f, 2.8f}; // a soft kick, bright hats
    p.space = {2.f, 1.1f, 0.25f, 0.5f, 0.7f, 4.f, 0.5f};
    p.space.lowCutHz = static_cast<float>(trackTargets.subHz); // the kick and octave bass reach low
    return p;
}

// vesper: an 8-bit party tune redone on a modular: a PWM pulse lead through a resonant band-pass
// that an LFO sweeps, a squelchy accented acid bass with slides, fast chip arpeggios, a swung
// breakbeat on a clicky kit.
Palette vesper() {
    Palette p;
    Patch lead = patch(Wave::Pulse, 0.3f);
    lead.pulseWidth = 0.4f, lead.pwmDepth = 0.25f, lead.pwmRate = 3.f;
    lead.amp = {0.005f, 0.3f, 0.7f, 0.12f};
    lead.filter = FilterMode::BandPass, lead.cutoffHz = 1800.f, lead.resonance = 0.55f;
    lead.lfoOctaves = 1.2f, lead.lfoHz = 0.11f, lead.keyTrack = 0.7f;
    lead.vibratoCents = 15.f, lead.vibratoHz = 6.5f, lead.vibratoDelay = 0.12f, lead.vibratoRise = 0.25f;
    p.lead = instrument(lead, 0.25f, 0.3f, 0.2f, 0.3f, 3.f);
    Patch acid = patch(Wave::Saw, 0.17f);
    acid.amp = {0.002f, 0.3f, 0.6f, 0.04f};
    acid.cutoffHz = 300.f, acid.resonance = 0.85f, acid.envelopeOctaves = 2.5f, acid.accentOctaves = 1.5f;
    acid.filterEnvelope = {0.002f, 0.15f, 0.f, 0.05f};
    acid.glideSeconds = 0.04f;
    p.bass = instrument(acid, 0.f, 0.1f, 0.f);
    Patch chip = patch(Wave::Pulse, 0.06f);
    chip.pulseWidth = 0.25f;
    chip.amp = {0.001f, 0.05f, 0.8f, 0.01f};
    p.arp = instrument(chip, -0.65f, 0.25f, 0.f, 0.3f, 9.f);
    p.pad = instrument(none(), 0.f, 0.f, 0.f);
    Patch counter = patch(Wave::Pulse, 0.08f);
    counter.pulseWidth = 0.125f;
    counter.amp = {0.005f, 0.2f, 0.6f, 0.1f};
    p.counter = instrument(counter, -0.6f, 0.4f, 0.3f, 0.f, 9.f);
    p.kit = {false,  55.f,   200.f, 0.15f, 0.6f, 240.f, 0.2f,  0.08f,
             4500.f, 9000.f, 0.02f, 0.1f,  0.f,  0.8f,  160.f, 0.6f};
    p.space = {1.4f, 0.8f, 0.2f, 0.45f, 1.2f, 2.f, 0.4f};
    p.space.highCutHz = 11000.f; // the chip voices' top octave, as a console's output filter softens it
    return p;
}

// lantern: chip and synth mixed: a 25 % chip pulse lead with a fast vibrato over a warm chorused
// saw pad, a triangle bass jumping root to fifth, chip arpeggios, a drum box with chip timing.
Palette lantern() {
    Palette p;
    Patch lead = patch(Wave::Pulse, 0.14f);
    lead.pulseWidth = 0.25f;
    lead.amp = {0.003f, 0.15f, 0.75f, 0.06f};
    lead.vibratoCents = 25.f, lead.vibratoHz = 7.f, lead.vibratoDelay = 0.15f, lead.vibratoRise = 0.2f;
    p.lead = instrument(lead, 0.1f, 0.3f, 0.f, 0.3f, 3.f);
    Patch pad = patch(Wave::Saw, 0.05f);
    pad.unison = 2, pad.detuneCents = 12.f;
    pad.amp = {0.4f, 1.f, 0.8f, 0.4f};
    pad.cutoffHz = 1500.f, pad.resonance = 0.1f, pad.lfoOctaves = 0.8f, pad.lfoHz = 0.05f;
    p.pad = instrument(pad, -0.5f, 0.5f, 0.8f, 0.f, 12.f);
    Patch bass = patch(Wave::Triangle, 0.26f);
    bass.amp = {0.002f, 0.1f, 0.9f, 0.03f};
    p.bass = instrument(bass, 0.f, 0.f, 0.f);
    Patch chip = patch(Wave::Pulse, 0.05f);
    chip.pulseWidth = 0.5f;
    chip.amp = {0.001f, 0.05f, 0.8f, 0.01f};
    p.arp = instrument(chip, 0.65f, 0.3f, 0.f, 0.3f, 9.f);
    Patch counter = patch(Wave::Saw, 0.08f);
    counter.cutoffHz = 2000.f, counter.amp = {0.05f, 0.4f, 0.7f, 0.2f};
    counter.vibratoCents = 10.f;
    p.counter = instrument(counter, -0.65f, 0.4f, 0.5f, 0.f, 9.f);
    p.kit = {true,   50.f,   130.f, 0.2f, 0.4f, 200.f, 0.3f,  0.12f,
             3000.f, 6500.f, 0.04f, 0.2f, 0.f,  0.8f,  120.f, 0.55f};
    p.space = {1.8f, 1.f, 0.3f, 0.5f, 0.6f, 3.f, 0.6f};
    return p;
}

// plan_3: a remix of a chip tune: the chip's thin 12.5 % pulse lead and an echoing 50 % square,
// but a modern remix rhythm section: a resonant, sliding saw bass and four on the floor with
// claps and open hats.
Palette plan3() {
    Palette p;
    Patch lead = patch(Wave::Pulse, 0.14f);
    lead.pulseWidth = 0.125f, lead.pwmDepth = 0.06f, lead.pwmRate = 0.5f;
    lead.amp = {0.002f, 0.2f, 0.7f, 0.08f};
    lead.vibratoCents = 20.f, lead.vibratoHz = 6.f, lead.vibratoDelay = 0.18f, lead.vibratoRise = 0.25f;
    lead.glideSeconds = 0.02f;
    p.lead = instrument(lead, -0.15f, 0.3f, 0.3f, 0.3f, 3.f);
    Patch bass = patch(Wave::Saw, 0.17f);
    bass.unison = 2, bass.detuneCents = 6.f;
    bass.amp = {0.002f, 0.2f, 0.7f, 0.04f};
    bass.cutoffHz = 400.f, bass.resonance = 0.5f, bass.envelopeOctaves = 2.f, bass.accentOctaves = 1.f;
    bass.glideSeconds = 0.03f;
    p.bass = instrument(bass, 0.f, 0.05f, 0.f);
    Patch chip = patch(Wave::Pulse, 0.06f);
    chip.pulseWidth = 0.5f;
    chip.amp = {0.001f, 0.08f, 0.5f, 0.02f};
    p.arp = instrument(chip, 0.6f, 0.35f, 0.f, 0.3f, 9.f);
    p.pad = instrument(none(), 0.f, 0.f, 0.f);
    Patch echo = patch(Wave::Pulse, 0.09f);
    echo.pulseWidth = 0.5f;
    echo.amp = {0.003f, 0.3f, 0.6f, 0.1f};
    echo.vibratoCents = 15.f;
    p.counter = instrument(echo, 0.65f, 0.45f, 0.2f, 0.f, 9.f);
    p.kit = {false,  50.f,   160.f, 0.28f, 0.5f, 210.f, 0.25f, 0.1f,
             3800.f, 8000.f, 0.03f, 0.15f, 0.5f, 0.85f, 100.f, 0.6f};
    p.space = {1.6f, 0.9f, 0.3f, 0.45f, 0.8f, 2.5f, 0.5f};
    p.space.lowCutHz = static_cast<float>(trackTargets.subHz); // the sliding saw bass reaches low
    p.space.highCutHz = 11000.f;                               // the thin pulse lead's top octave, softened
    return p;
}

// silverdal: a platform game's bouncy tune: a bright square lead with a quick vibrato and
// slides, a triangle countermelody, a walking triangle bass, chip noise drums on an oom-pah.
Palette silverdal() {
    Palette p;
    Patch lead = patch(Wave::Pulse, 0.14f);
    lead.pulseWidth = 0.5f;
    lead.amp = {0.002f, 0.1f, 0.8f, 0.05f};
    lead.vibratoCents = 22.f, lead.vibratoHz = 7.5f, lead.vibratoDelay = 0.1f, lead.vibratoRise = 0.15f;
    lead.glideSeconds = 0.015f;
    p.lead = instrument(lead, 0.35f, 0.25f, 0.f, 0.3f, 0.f);
    Patch counter = patch(Wave::Triangle, 0.16f);
    counter.amp = {0.003f, 0.2f, 0.7f, 0.06f};
    p.counter = instrument(counter, -0.6f, 0.25f, 0.2f, 0.f, 9.f);
    Patch bass = patch(Wave::Triangle, 0.28f);
    bass.octaveMix = 0.5f; // a sub-octave under the walk
    bass.amp = {0.002f, 0.12f, 0.8f, 0.03f};
    p.bass = instrument(bass, 0.f, 0.f, 0.f);
    Patch chip = patch(Wave::Pulse, 0.05f);
    chip.pulseWidth = 0.25f;
    chip.amp = {0.001f, 0.05f, 0.7f, 0.01f};
    p.arp = instrument(chip, -0.6f, 0.25f, 0.f, 0.2f, 9.f);
    Patch pad = patch(Wave::Pulse, 0.035f);
    pad.pulseWidth = 0.5f, pad.pwmDepth = 0.2f, pad.pwmRate = 0.8f;
    pad.amp = {0.05f, 0.3f, 0.6f, 0.1f};
    p.pad = instrument(pad, 0.55f, 0.3f, 0.5f, 0.f, 12.f);
    p.kit = {true,   60.f,   180.f, 0.12f, 0.2f, 250.f, 0.2f,  0.09f,
             2500.f, 5000.f, 0.03f, 0.12f, 0.f,  0.7f,  140.f, 0.5f};
    p.space = {1.f, 0.7f, 0.4f, 0.4f, 1.f, 2.f, 0.3f};
    return p;
}

const std::array<Style, 6>& styles() {
    static const std::array<Style, 6> all{{
        {"hollowmere",
         100,
         0.1f,
         45,
         true,
         {{{0, 5, 2, 6}, {3, 0, 4, 4}, {5, 3, 0, 4}}},
         2,
         BassLine::DrivingEighths,
         {"X.........X.....", "........X.....o.", "........x.......", "x.x.x.x.x.x.x.x.", "................",
          "..oS", "T.t.s.sS"},
         0,
         1,
         hollowmere(),
         11},
        {"mere2",
         112,
         0.f,
         38,
         true,
         {{{0, 5, 3, 4}, {5, 6, 0, 4}, {3, 4, 5, 6}}},
         3,
         BassLine::OctaveOffbeat,
         {"x...x...x...x...", "................", "................", "xoxxxoxxxoxxxoxx", "..X...X...X...X.",
          "..ss", "SsssSsss"},
         3,
         1,
         mere2(),
         23,
         true},
        {"vesper",
         126,
         0.18f,
         36,
         false,
         {{{0, 5, 3, 4}, {1, 4, 0, 5}, {5, 3, 1, 4}}},
         2,
         BassLine::Syncopated,
         {"X.X.......X..X..", "....X..o.o..X..o", "................", "x.x.x.x.x.x.x.x.", ".......x........",
          "o.sS", "SosoTtTt"},
         1,
         2,
         vesper(),
         37},
        {"lantern",
         118,
         0.05f,
         40,
         true,
         {{{0, 5, 2, 6}, {3, 4, 0, 0}, {5, 6, 3, 4}}},
         2,
         BassLine::RootFifth,
         {"X..x..X...X..x..", "....X.......X.o.", "................", "x.x.x.x.x.x.x.x.", "................",
          ".ss.", "ttttssss"},
         1,
         2,
         lantern(),
         41},
        {"plan_3",
         132,
         0.f,
         43,
         true,
         {{{0, 3, 6, 4}, {5, 2, 3, 4}, {0, 6, 5, 4}}},
         1,
         BassLine::Syncopated,
         {"X......X..X.....", "......o.......o.", "............X...", "x.xxx.xxx.xxx.xx", "..............x.",
          "..Ss", "k.k.SsSs"},
         1,
         2,
         plan3(),
         53},
        {"silverdal",
         150,
         0.2f,
         41,
         false,
         {{{0, 4, 5, 3}, {3, 4, 0, 5}, {5, 3, 4, 4}}},
         5,
         BassLine::Walking,
         {"X..X....X..X....", "....X..o....X...", "................", "..x...x...x...x.", "................",
          "..sS", "T.t.S.sS"},
         1,
         2,
         silverdal(),
         67},
    }};
    return all;
}

} // namespace

int styleCount() {
    return static_cast<int>(styles().size());
}

const Style& style(int index) {
    return styles()[static_cast<size_t>(index)];
}

} // namespace trackgen
