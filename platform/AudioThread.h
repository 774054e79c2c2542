// The priority of the thread that hands sound to the sound server, shared by both system devices.
//
// A desktop service that grants real-time scheduling may be missing; where the system lets the
// process raise its threads itself, the device's audio thread does so on its first call, so that
// a busy machine does not make the sound server run dry and drop samples. Round-robin priority
// 10 of 1 to 99: above every ordinary thread, far below the system's own; without that right,
// nice -10. Refusals change nothing.
// Thread rule: acts on the calling thread only.
#pragma once

namespace platform {

struct AudioThreadPriority {
    int realtimePriority;
    int fallbackNice;
};
inline constexpr AudioThreadPriority audioThreadPriority{10, -10};

void raiseAudioThread();

} // namespace platform
