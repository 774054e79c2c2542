// The audio driver's refill thread runs above the ordinary threads (and below the device's own,
// platform/AudioThread.h) where the system allows it; a refusal (no privilege) changes nothing.
// Thread rule: acts on the calling thread only.
#pragma once

namespace platform {

void raiseRefillThread();

} // namespace platform
