// Best-effort priorities for the threads that keep the sound going: raised where the system
// allows it, and a refusal (no privilege) changes nothing.
// Thread rule: each thread raises itself. Limits: never lowered again; the thread ends instead.
#pragma once

namespace platform {

enum class ThreadRole {
    Refill,        // the audio driver's refill thread: above the ordinary threads
    AudioCallback, // the device's own thread that hands the sound on: above that again
};

void raiseCurrentThread(ThreadRole role);

} // namespace platform
