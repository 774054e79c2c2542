// The six forms, one per piece: where the intro leads, where the music drops out and how often,
// whether the last statements lift the key, and how it ends. Each section is at most 16 bars and
// differs from the one before in what plays, and every piece drops out a second time about
// seven tenths of the way through (formShape holds those rules; the tests check them).
#include "tools/trackgen/Form.h"

#include <array>
#include <stdexcept>
#include <string>

namespace trackgen {
namespace {

using enum SectionKind;

// hollowmere: a pad alone, the bass and a light drum box, the first theme; then an early, short
// quiet B before the band comes back; the bridge, the second dropout, a build, A lifted, slowing.
constexpr std::array hollowmere{
    SectionRow{Intro, 4, 0, -1, "p", noDrums},     SectionRow{Intro, 4, 0, -1, "pb", lightDrums},
    SectionRow{Theme, 8, 0, 0, "pb", fullDrums},   SectionRow{Breakdown, 4, 1, 1, "p", noDrums},
    SectionRow{Build, 4, 1, -1, "pb", buildDrums}, SectionRow{Theme, 8, 1, 1, "pbc", fullDrums},
    SectionRow{Theme, 8, 0, 0, "bc", fullDrums},   SectionRow{Theme, 8, 2, 2, "pbc", fullDrums},
    SectionRow{Theme, 4, 0, 0, "pb", fullDrums},   SectionRow{Breakdown, 8, 2, 2, "p", noDrums},
    SectionRow{Build, 4, 2, -1, "pb", buildDrums}, SectionRow{Theme, 8, 0, 0, "pbck", fullDrums},
    SectionRow{Ending, 4, 0, 0, "pbk", fullDrums},
};

// mere2: the sequencer and the bass over a light four-on-the-floor, then the stabs and the full
// groove for eight bars before any tune; a dip halfway (bridge over light drums), the long breakdown late, a
// ring-out.
constexpr std::array mere2{
    SectionRow{Intro, 4, 0, -1, "ab", lightDrums}, SectionRow{Intro, 8, 0, -1, "pab", fullDrums},
    SectionRow{Theme, 8, 0, 0, "pab", fullDrums},  SectionRow{Theme, 8, 1, 1, "pb", fullDrums},
    SectionRow{Theme, 8, 0, 0, "pabc", fullDrums}, SectionRow{Theme, 8, 2, 2, "pa", lightDrums},
    SectionRow{Theme, 8, 1, 1, "pabc", fullDrums}, SectionRow{Breakdown, 8, 2, -1, "pa", noDrums},
    SectionRow{Build, 4, 2, -1, "ab", buildDrums}, SectionRow{Theme, 8, 0, 0, "pabc", fullDrums},
    SectionRow{Theme, 4, 1, 1, "pab", fullDrums},  SectionRow{Ending, 4, 0, 0, "pab", fullDrums},
};

// vesper: a cold open on drums and acid bass, the tunes straight away; a short breakdown and a
// build into the lifted key, then the drums thin out late, one more round and a dead stop.
constexpr std::array vesper{
    SectionRow{Intro, 4, 0, -1, "b", fullDrums},    SectionRow{Theme, 8, 0, 0, "ab", fullDrums},
    SectionRow{Theme, 8, 1, 1, "abc", fullDrums},   SectionRow{Theme, 8, 2, 2, "b", fullDrums},
    SectionRow{Theme, 8, 0, 0, "abc", fullDrums},   SectionRow{Breakdown, 4, 2, -1, "a", noDrums},
    SectionRow{Build, 4, 2, -1, "ab", buildDrums},  SectionRow{Theme, 8, 1, 1, "abk", fullDrums},
    SectionRow{Theme, 8, 2, 2, "abck", fullDrums},  SectionRow{Breakdown, 8, 0, 0, "ak", lightDrums},
    SectionRow{Theme, 8, 0, 0, "abck", fullDrums},  SectionRow{Theme, 8, 1, 1, "abk", fullDrums},
    SectionRow{Ending, 4, 0, 0, "abck", fullDrums},
};

// lantern: the first theme alone on the chip pad and arpeggio, then the band; a light-drummed
// bridge early, a short dropout and build late, no key change, slowing to the close.
constexpr std::array lantern{
    SectionRow{Intro, 8, 0, 0, "pa", noDrums},      SectionRow{Theme, 8, 0, 0, "pab", fullDrums},
    SectionRow{Theme, 8, 1, 1, "pabc", fullDrums},  SectionRow{Breakdown, 8, 2, 2, "p", lightDrums},
    SectionRow{Theme, 8, 0, 0, "ab", fullDrums},    SectionRow{Theme, 8, 1, 1, "pabc", fullDrums},
    SectionRow{Theme, 8, 2, 2, "pab", fullDrums},   SectionRow{Breakdown, 4, 2, -1, "pa", noDrums},
    SectionRow{Build, 4, 2, -1, "pab", buildDrums}, SectionRow{Theme, 8, 0, 0, "pabc", fullDrums},
    SectionRow{Theme, 8, 1, 1, "pab", fullDrums},   SectionRow{Ending, 4, 0, 0, "pab", fullDrums},
};

// plan_3: the arpeggio and bass over light drums; a long run of themes, a breakdown at
// the middle and a second one, half lit, soon after the key lift; rings out.
constexpr std::array plan3{
    SectionRow{Intro, 4, 0, -1, "ab", lightDrums},    SectionRow{Theme, 8, 0, 0, "ab", fullDrums},
    SectionRow{Theme, 8, 1, 1, "abc", fullDrums},     SectionRow{Theme, 4, 0, 0, "abc", fullDrums},
    SectionRow{Theme, 8, 0, 0, "b", fullDrums},       SectionRow{Theme, 8, 2, 2, "abc", fullDrums},
    SectionRow{Theme, 4, 1, 1, "ab", fullDrums},      SectionRow{Breakdown, 8, 2, 2, "a", noDrums},
    SectionRow{Build, 4, 2, -1, "ab", buildDrums},    SectionRow{Theme, 8, 0, 0, "abck", fullDrums},
    SectionRow{Breakdown, 8, 1, 1, "ak", lightDrums}, SectionRow{Theme, 8, 1, 1, "abck", fullDrums},
    SectionRow{Theme, 8, 0, 0, "abck", fullDrums},    SectionRow{Ending, 4, 0, 0, "abk", fullDrums},
};

// silverdal: straight in, the band at once; an early quiet B on the pad over light drums, then
// a long run of the three themes, one dropout and build late, and a stop on the beat.
constexpr std::array silverdal{
    SectionRow{Intro, 4, 0, -1, "pb", fullDrums},    SectionRow{Theme, 8, 0, 0, "pab", fullDrums},
    SectionRow{Breakdown, 8, 1, 1, "p", lightDrums}, SectionRow{Theme, 8, 1, 1, "pabc", fullDrums},
    SectionRow{Theme, 8, 0, 0, "pab", fullDrums},    SectionRow{Theme, 8, 2, 2, "ab", fullDrums},
    SectionRow{Theme, 8, 1, 1, "pabc", fullDrums},   SectionRow{Theme, 8, 0, 0, "pb", fullDrums},
    SectionRow{Theme, 8, 2, 2, "pabc", fullDrums},   SectionRow{Theme, 4, 1, 1, "pab", fullDrums},
    SectionRow{Breakdown, 8, 2, 2, "pa", noDrums},   SectionRow{Build, 4, 2, -1, "pab", buildDrums},
    SectionRow{Theme, 8, 0, 0, "pabc", fullDrums},   SectionRow{Theme, 8, 1, 1, "pabc", fullDrums},
    SectionRow{Ending, 4, 0, 0, "pab", fullDrums},
};

constexpr std::array plans{
    FormPlan{"hollowmere", Ending::Slowdown, hollowmere}, FormPlan{"mere2", Ending::RingOut, mere2},
    FormPlan{"vesper", Ending::HardStop, vesper},         FormPlan{"lantern", Ending::Slowdown, lantern},
    FormPlan{"plan_3", Ending::RingOut, plan3},           FormPlan{"silverdal", Ending::HardStop, silverdal},
};

} // namespace

const FormPlan& formPlan(const Style& style) {
    for (const FormPlan& plan : plans)
        if (plan.style == style.name) return plan;
    throw std::invalid_argument(std::string("no form for the style ") + style.name);
}

} // namespace trackgen
