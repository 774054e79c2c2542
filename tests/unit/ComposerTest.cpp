// The composed scores: the closing chord ends as the piece's ending asks (a long ring or a dead
// stop), and a long release stays with its own notes instead of spilling onto every note its instruments
// played before (which smears the whole piece and multiplies the generator's work); no cymbal outlasts it.
// The forms: each piece its own, the arrangement never standing still for long, a second dropout late in
// every piece, different endings and intros. The drummer: grooves of their own, played with give, ghost notes
// and fills.
#include "tools/trackgen/Composer.h"
#include "tools/trackgen/Drummer.h"
#include "tools/trackgen/Form.h"
#include "tools/trackgen/Score.h"
#include "tools/trackgen/Style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

using namespace trackgen;

TEST(ComposerTest, OnlyTheClosingChordRingsOut) {
    for (int track = 0; track < styleCount(); ++track) {
        const Style& s = style(track);
        const Palette& p = s.palette;
        // The longest release any of the piece's instruments was given.
        Patch longest;
        longest.amp.release = 0.f;
        for (const Instrument* i : {&p.lead, &p.counter, &p.pad, &p.bass, &p.arp})
            longest.amp.release = std::max(longest.amp.release, i->patch.amp.release);
        Score score = compose(s);
        double closing = 0.0; // where the closing chord starts: the piece's last note
        for (const TonalPart& part : score.tonal)
            for (const Note& n : part.notes) closing = std::max(closing, n.start);
        const float closingRelease = static_cast<float>(endingShape(formPlan(s).ending).releaseSeconds);
        for (const TonalPart& part : score.tonal) {
            int tooLong = 0, closingShort = 0;
            for (const Note& n : part.notes) {
                Note plain = n;
                plain.release = -1.f;
                bool rings = soundingSeconds(part.patch, n) > soundingSeconds(longest, plain);
                if (n.start < closing)
                    tooLong += rings;
                else
                    closingShort += n.release != closingRelease;
            }
            EXPECT_EQ(tooLong, 0) << s.name << ": notes before the closing chord that ring out";
            EXPECT_EQ(closingShort, 0)
                << s.name << ": notes of the closing chord that do not end as the piece does";
        }
    }
}

// What plays in a section, to tell one from the next.
auto arrangement(const Section& s) {
    return std::tuple{s.theme, s.transpose, s.counter, s.arpeggio, s.bass, s.pad, s.drums};
}

TEST(ComposerTest, EachFormChangesOftenAndDropsOutLate) {
    std::set<Ending> endings;
    std::set<bool> lifted;
    for (int track = 0; track < styleCount(); ++track) {
        const Style& s = style(track);
        std::vector<Section> form = formFor(s);
        int bars = totalBars(form), dropoutsBefore = 0;
        bool lateDropout = false, lifts = false;
        for (size_t i = 0; i < form.size(); ++i) {
            const Section& section = form[i];
            EXPECT_LE(section.bars, formShape.longestUnchangedBars) << s.name << " section " << i;
            if (i > 0) {
                EXPECT_NE(arrangement(section), arrangement(form[i - 1])) << s.name << " section " << i;
            }
            lifts = lifts || section.transpose != 0;
            bool dropout = i > 0 && section.drums <= lightDrums && form[i - 1].drums >= fullDrums;
            double at = static_cast<double>(section.firstBar) / bars;
            if (dropout && dropoutsBefore > 0 && at >= formShape.secondDropoutFrom &&
                at <= formShape.secondDropoutTo)
                lateDropout = true;
            dropoutsBefore += dropout || (i == 0 && section.drums <= lightDrums);
        }
        EXPECT_TRUE(lateDropout) << s.name << ": no second dropout about seven tenths of the way";
        // The intro is more than a drum pattern: some tonal part plays from the first bar.
        const Section& intro = form.front();
        EXPECT_TRUE(intro.pad || intro.arpeggio || intro.bass || intro.theme >= 0) << s.name;
        endings.insert(formPlan(s).ending);
        lifted.insert(lifts);
    }
    EXPECT_EQ(endings.size(), 3u) << "the six end in fewer than three ways";
    EXPECT_EQ(lifted.size(), 2u) << "the key lifts in all six or in none";
}

TEST(ComposerTest, NoCymbalOutlastsTheClosingChord) {
    for (int track = 0; track < styleCount(); ++track) {
        const Style& s = style(track);
        Score score = compose(s);
        double chordEnds = 0.0, cymbalEnds = 0.0;
        for (const TonalPart& part : score.tonal)
            for (const Note& n : part.notes)
                chordEnds = std::max(chordEnds, n.start + soundingSeconds(part.patch, n));
        for (const DrumPart& part : score.drums)
            if (part.drum == Drum::Crash || part.drum == Drum::OpenHat)
                for (const Hit& h : part.hits)
                    cymbalEnds = std::max(cymbalEnds, h.start + drumSeconds(score.kit, part.drum));
        EXPECT_LT(cymbalEnds, chordEnds) << s.name;
        EXPECT_LE(chordEnds, score.seconds) << s.name << ": the piece ends before its chord has died away";
    }
}

TEST(ComposerTest, EachPieceHasItsOwnGroove) {
    std::set<std::pair<std::string_view, std::string_view>> patterns;
    for (int track = 0; track < styleCount(); ++track) {
        const Groove& g = style(track).groove;
        // The snare's part is the clap's where a groove has no snare.
        patterns.insert(
            {g.kick, g.snare.find_first_not_of('.') == std::string_view::npos ? g.clap : g.snare});
    }
    EXPECT_EQ(patterns.size(), static_cast<size_t>(styleCount()));
}

TEST(ComposerTest, TheDrummerPlaysWithGiveGhostNotesAndFills) {
    for (int track = 0; track < styleCount(); ++track) {
        const Style& s = style(track);
        Section section;
        section.bars = formShape.longFillEvery;
        TempoMap tempo(s, section.bars + formShape.ritardandoBars);
        std::vector<std::set<long>> barHits(static_cast<size_t>(section.bars));
        DrumParts parts = drumParts();
        for (int b = 0; b < section.bars; ++b) writeDrumBar(s.groove, section, b, tempo, parts);
        std::set<float> velocities;
        bool ghost = false;
        for (const DrumPart& part : parts)
            for (const Hit& h : part.hits) {
                int bar = static_cast<int>(h.start / tempo.barSeconds());
                // Where in its bar, to a tenth of a millisecond, and which drum.
                long key = std::lround((h.start - bar * tempo.barSeconds()) * 1e4) * drumCount +
                           static_cast<long>(part.drum);
                if (part.drum != Drum::ClosedHat && part.drum != Drum::Crash)
                    barHits[static_cast<size_t>(bar)].insert(key);
                velocities.insert(h.velocity);
                ghost = ghost || h.velocity < 0.6f;
            }
        EXPECT_TRUE(ghost) << s.name << ": no ghost notes";
        EXPECT_GT(velocities.size(), 20u) << s.name << ": every hit at one of a few velocities";
        auto shape = [&](int bar) { return barHits[static_cast<size_t>(bar)]; };
        EXPECT_EQ(shape(1), shape(0)) << s.name << ": the groove itself changes from bar to bar";
        EXPECT_NE(shape(formShape.fillEvery - 1), shape(0)) << s.name << ": no fill in the fourth bar";
        EXPECT_NE(shape(section.bars - 1), shape(formShape.fillEvery - 1))
            << s.name << ": the long fill is the short one";
    }
}

} // namespace
