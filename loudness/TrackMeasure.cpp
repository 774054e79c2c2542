#include "loudness/TrackMeasure.h"

#include "audio/decoders/Decoder.h"
#include "tables/LoudnessTable.h"

#include <vector>

namespace loudness {
namespace {

constexpr long blockFrames = 4096;
// Reads in a row that give nothing before the track counts as ended (as the player does).
constexpr int emptyReadsAtEnd = 8;

} // namespace

std::unique_ptr<Meter> meterTrack(const std::string& path, const std::atomic<bool>* cancel,
                                  std::string& reason) {
    // Opened as the player opens a disk's track (no symbolic link on its way), and measured as
    // the player hears it: in float, where a module's mix may go past full scale.
    const audio::DecoderOptions options{tables::loudnessCacheLimits.moduleRate, cancel, true};
    std::unique_ptr<audio::Decoder> decoder = audio::openDecoder(path.c_str(), options, reason);
    if (decoder == nullptr) return nullptr;
    auto meter = std::make_unique<Meter>(decoder->channels(), decoder->rate());
    if (!meter->ok()) {
        reason = "the loudness meter refuses " + std::to_string(decoder->channels()) + " channels at " +
                 std::to_string(decoder->rate()) + " Hz";
        return nullptr;
    }
    std::vector<float> block(static_cast<std::size_t>(blockFrames * decoder->channels()));
    for (int empty = 0; !decoder->finished() && empty < emptyReadsAtEnd;) {
        if (cancel != nullptr && cancel->load()) {
            reason = "called off";
            return nullptr;
        }
        const long n = decoder->readFloat(block.data(), blockFrames);
        meter->add(block.data(), n);
        empty = n == 0 ? empty + 1 : 0;
    }
    return meter;
}

} // namespace loudness
