// Measuring a track file as the player hears it: decoded to its end by the project's own decoders
// (audio/decoders/Decoder.h, modules rendered at tables::loudnessCacheLimits.moduleRate) into a
// Meter. A file that cannot be opened is refused with the decoder's reason; one that ends early
// on damage is measured as far as it decodes, as it plays.
// Thread rule: any thread; `cancel` (optional) calls the measurement off from another one.
// Limits: decodes the whole file (a few seconds for a long module).
#pragma once

#include "loudness/Meter.h"

#include <atomic>
#include <memory>
#include <string>

namespace loudness {

// The meter fed the whole track; null with the reason when it cannot be decoded, or was called
// off ("called off").
std::unique_ptr<Meter> meterTrack(const std::string& path, const std::atomic<bool>* cancel,
                                  std::string& reason);

} // namespace loudness
