// The audio driver's refill thread runs above the ordinary threads (and below the device's own,
// platform/AudioThread.h) where the system allows it; a refusal (no privilege) changes nothing.
// Background work (measuring a track's loudness) runs below the ordinary threads, so it never
// takes time from the sound or the frames.
// Thread rule: acts on the calling thread only.
#pragma once

namespace platform {

void raiseRefillThread();
void lowerBackgroundThread();

} // namespace platform
