#include "tools/trackgen/Songs.h"

#include "tools/trackgen/Synth.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace trackgen {
namespace {

struct Style {
    const char* fileName;
    int bpm;
    int tonic; // MIDI note of the key's root, in the bass octave
    bool minor;
    std::array<int, 4> chords; // scale degrees, one bar each, repeating
    int bars;                  // including intro and outro
    bool chip;                 // 8-bit sounds: pulses, arpeggios, noise drums
    bool synthPad;             // a held saw pad under the arpeggio or alone
    Voice lead, pad, bass;
    std::uint32_t seed;
};

constexpr std::array<int, 7> majorScale{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> minorScale{0, 2, 3, 5, 7, 8, 10};

class Composer {
  public:
    explicit Composer(const Style& s) : style(s), random(s.seed) {}

    std::vector<float> compose() {
        stepSeconds = 60.0 / style.bpm / 4.0;
        double seconds = style.bars * 16 * stepSeconds + 2.0;
        Mix mix(seconds);
        auto themeA = phrase(), themeB = phrase();
        for (int bar = 0; bar < style.bars; ++bar) {
            int section = sectionOf(bar);
            int chord = style.chords[bar % 4];
            harmony(mix, bar, chord, section);
            if (section == 1 || section == 3) melody(mix, bar, themeA[bar % 4], bar % 8 == 7);
            if (section == 2) melody(mix, bar, themeB[bar % 4], false);
            if (section > 0) bass(mix, bar, chord, section);
            drums(mix, bar, section);
        }
        return mix.finish(stepSeconds * 3, 0.35f, 1.5, 3.0);
    }

  private:
    // 0 intro (4 bars), 1 theme (8), 2 middle (8), 3 theme, 4 outro.
    int sectionOf(int bar) const {
        if (bar < 4) return 0;
        if (bar >= style.bars - 2) return 4;
        int inner = (bar - 4) / 8;
        return inner % 3 == 0 ? 1 : (inner % 3 == 1 ? 2 : 3);
    }

    int next(int range) {
        random = random * 1103515245u + 12345u;
        return static_cast<int>((random >> 16) % static_cast<std::uint32_t>(range));
    }

    double pitch(int degree, int octave) const {
        const auto& scale = style.minor ? minorScale : majorScale;
        int d = ((degree % 7) + 7) % 7;
        int o = octave + (degree - d) / 7;
        return style.tonic + 12 * o + scale[d];
    }

    // A bar of melody: (step, length in steps, scale degree) triples, -1 degree = rest.
    using Bar = std::vector<std::array<int, 3>>;

    std::array<Bar, 4> phrase() {
        static const std::array<std::array<int, 8>, 4> rhythms{{
            {4, 2, 2, 4, 2, 2, 0, 0},
            {2, 2, 2, 2, 4, 4, 0, 0},
            {3, 3, 2, 4, 4, 0, 0, 0},
            {6, 2, 4, 2, 2, 0, 0, 0},
        }};
        std::array<Bar, 4> out;
        int degree = next(3) * 2; // start on a chord tone of the tonic
        for (int b = 0; b < 4; ++b) {
            const auto& rhythm = rhythms[next(4)];
            int step = 0;
            for (int length : rhythm) {
                if (length == 0) break;
                int chordRoot = style.chords[b];
                if (step % 8 == 0) {
                    // strong beats land on the chord: root, third or fifth nearest to where we are
                    int best = chordRoot;
                    for (int tone : {chordRoot, chordRoot + 2, chordRoot + 4, chordRoot + 7, chordRoot - 3})
                        if (std::abs(tone - degree) < std::abs(best - degree)) best = tone;
                    degree = best;
                } else {
                    static const std::array<int, 6> moves{-2, -1, -1, 1, 1, 2};
                    degree += moves[static_cast<size_t>(next(6))];
                }
                degree = std::clamp(degree, -2, 9);
                bool rest = b == 3 && step >= 12;
                out[static_cast<size_t>(b)].push_back({step, length, rest ? -1 : degree});
                step += length;
            }
        }
        // The phrase ends at home.
        out[3].push_back({12, 4, style.chords[0]});
        return out;
    }

    void melody(Mix& mix, int bar, const Bar& notes, bool varied) {
        double barStart = bar * 16 * stepSeconds;
        for (const auto& n : notes) {
            if (n[2] < 0) continue;
            int degree = varied && n[0] >= 8 ? n[2] + 2 : n[2];
            double length = n[1] * stepSeconds * 0.92;
            mix.note(style.lead, barStart + n[0] * stepSeconds, length, midiToHz(pitch(degree, 2)));
        }
    }

    void harmony(Mix& mix, int bar, int chord, int section) {
        double start = bar * 16 * stepSeconds, length = 16 * stepSeconds;
        std::vector<double> triad{midiToHz(pitch(chord, 1)), midiToHz(pitch(chord + 2, 1)),
                                  midiToHz(pitch(chord + 4, 1))};
        if (style.synthPad)
            for (double f : triad) mix.note(style.pad, start, length * 0.97, f, section == 4 ? 0.7f : 1.f);
        if (style.chip) {
            Voice arp = style.pad;
            arp.wave = Wave::Pulse;
            arp.duty = 0.25f;
            arp.cutoff = 0.f;
            arp.gain = style.synthPad ? 0.05f : 0.08f;
            arp.attack = 0.002f;
            arp.sustain = 1.f;
            std::vector<double> up{triad[0] * 2, triad[1] * 2, triad[2] * 2};
            mix.arpeggio(arp, start, length, up, stepSeconds / 2, section == 0 ? 0.6f : 1.f);
        }
    }

    void bass(Mix& mix, int bar, int chord, int section) {
        static const std::array<int, 8> octave{0, 0, 1, 0, 0, 1, 0, 1};
        double barStart = bar * 16 * stepSeconds;
        for (int i = 0; i < 8; ++i) {
            if (section == 4 && i > 0) break;
            double f = midiToHz(pitch(chord, 0) + 12 * octave[static_cast<size_t>(i)]);
            mix.note(style.bass, barStart + i * 2 * stepSeconds, (section == 4 ? 16 : 1.7) * stepSeconds, f);
        }
    }

    void drums(Mix& mix, int bar, int section) {
        double barStart = bar * 16 * stepSeconds;
        bool fill = bar % 8 == 7 && section != 4;
        for (int step = 0; step < 16; ++step) {
            double t = barStart + step * stepSeconds;
            if (section == 4) {
                if (step == 0) mix.kick(t, 0.8f, style.chip);
                continue;
            }
            bool kick =
                step == 0 || step == 8 || (section >= 2 && step == 10) || (style.bpm > 130 && step == 6);
            if (kick) mix.kick(t, 1.f, style.chip);
            if (section > 0 && (step == 4 || step == 12)) mix.snare(t, 1.f, style.chip);
            if (fill && step >= 12) mix.snare(t, 0.5f + 0.1f * (step - 12), style.chip);
            if (section > 0 && step % 2 == 0) mix.hat(t, step % 4 == 2 ? 1.f : 0.6f, step == 14);
        }
    }

    const Style& style;
    std::uint32_t random;
    double stepSeconds = 0.125;
};

Voice synthLead() {
    Voice v;
    v.wave = Wave::Saw;
    v.detuneCents = 9.f;
    v.attack = 0.01f, v.decay = 0.25f, v.sustain = 0.6f, v.release = 0.2f;
    v.cutoff = 1800.f, v.cutoffSweep = 3500.f;
    v.vibrato = 0.15f;
    v.gain = 0.22f, v.pan = 0.15f, v.echoSend = 0.45f;
    return v;
}

Voice synthPad() {
    Voice v;
    v.wave = Wave::Saw;
    v.detuneCents = 14.f;
    v.attack = 0.35f, v.decay = 0.5f, v.sustain = 0.8f, v.release = 0.4f;
    v.cutoff = 900.f;
    v.gain = 0.07f, v.pan = -0.3f, v.echoSend = 0.1f;
    return v;
}

Voice synthBass() {
    Voice v;
    v.wave = Wave::Saw;
    v.attack = 0.003f, v.decay = 0.12f, v.sustain = 0.4f, v.release = 0.05f;
    v.cutoff = 300.f, v.cutoffSweep = 900.f;
    v.gain = 0.3f;
    return v;
}

Voice chipLead(float duty) {
    Voice v;
    v.wave = Wave::Pulse;
    v.duty = duty;
    v.attack = 0.002f, v.decay = 0.08f, v.sustain = 0.75f, v.release = 0.03f;
    v.vibrato = 0.25f;
    v.gain = 0.13f, v.pan = 0.1f, v.echoSend = 0.25f;
    return v;
}

Voice chipBass() {
    Voice v;
    v.wave = Wave::Triangle;
    v.attack = 0.002f, v.decay = 0.05f, v.sustain = 0.9f, v.release = 0.02f;
    v.gain = 0.35f;
    return v;
}

const std::array<Style, 6>& styles() {
    static const std::array<Style, 6> all{{
        // Eighties mood: two old synths, lead and pad, over a drum box.
        {"hollowmere.ogg",
         100,
         45,
         true,
         {0, 5, 2, 6},
         30,
         false,
         true,
         synthLead(),
         synthPad(),
         synthBass(),
         11},
        // Its sequel, a little faster, in D minor.
        {"mere2.ogg", 108, 50, true, {0, 5, 3, 4}, 32, false, true, synthLead(), synthPad(), synthBass(), 23},
        // Born on 8 bits: pulses, arpeggios and noise drums.
        {"vesper.ogg",
         124,
         48,
         false,
         {0, 5, 3, 4},
         34,
         true,
         false,
         chipLead(0.5f),
         chipLead(0.25f),
         chipBass(),
         37},
        // Chip and synth mixed: a pulse lead over a saw pad and arpeggios.
        {"lantern.ogg",
         116,
         40,
         true,
         {0, 5, 2, 6},
         32,
         true,
         true,
         chipLead(0.25f),
         synthPad(),
         synthBass(),
         41},
        // A remix of a chip tune, fast, in G minor.
        {"plan_3.ogg",
         136,
         43,
         true,
         {0, 3, 6, 4},
         36,
         true,
         false,
         chipLead(0.125f),
         chipLead(0.5f),
         chipBass(),
         53},
        // A platform game's bouncy major-key tune.
        {"silverdal.ogg",
         140,
         41,
         false,
         {0, 4, 5, 3},
         36,
         true,
         false,
         chipLead(0.5f),
         chipLead(0.25f),
         chipBass(),
         67},
    }};
    return all;
}

} // namespace

int trackCount() {
    return static_cast<int>(styles().size());
}

std::string trackFileName(int index) {
    return styles()[static_cast<size_t>(index)].fileName;
}

Track composeTrack(int index) {
    const Style& style = styles()[static_cast<size_t>(index)];
    return Track{style.fileName, Composer(style).compose()};
}

} // namespace trackgen
