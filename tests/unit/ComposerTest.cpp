// The composed scores: the closing chord rings out long, and its long release stays with its own
// notes instead of spilling onto every note its instruments played before (which smears the
// whole piece and multiplies the generator's work).
#include "tools/trackgen/Composer.h"
#include "tools/trackgen/Score.h"
#include "tools/trackgen/Style.h"

#include <gtest/gtest.h>

#include <algorithm>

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
        for (const TonalPart& part : score.tonal) {
            int tooLong = 0, closingShort = 0;
            for (const Note& n : part.notes) {
                Note plain = n;
                plain.release = -1.f;
                bool rings = soundingSeconds(part.patch, n) > soundingSeconds(longest, plain);
                if (n.start < closing)
                    tooLong += rings;
                else
                    closingShort += !rings;
            }
            EXPECT_EQ(tooLong, 0) << s.name << ": notes before the closing chord that ring out";
            EXPECT_EQ(closingShort, 0) << s.name << ": notes of the closing chord that do not";
        }
    }
}

} // namespace
