/*
 * Renders each part into the mixer's single mono buffer and places it before the next part starts,
 * then adds the effects and masters the stereo in place.
 */
#include "tools/trackgen/Master.h"
#include "tools/trackgen/Score.h"

#include <cstdint>

namespace trackgen {

std::vector<float> perform(const Score& score) {
    Mixer mixer(score.seconds);
    for (const TonalPart& part : score.tonal) {
        for (const Note& note : part.notes) renderNote(part.patch, note, mixer.part());
        mixer.placePart(part.place);
    }
    // Local with a fixed start value, so no noise state carries over between calls.
    std::uint32_t noise = 0x2545F491u;
    for (const DrumPart& part : score.drums) {
        for (const Hit& hit : part.hits) renderDrum(score.kit, part.drum, hit, mixer.part(), noise);
        mixer.placePart(part.place);
    }
    std::vector<float> stereo = mixer.finish(score.space);
    master(stereo);
    return stereo;
}

} // namespace trackgen
