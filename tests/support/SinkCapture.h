// Finding a track in what a private sound server's sink received (PulseServer.h records it, at
// captureFormat), followed frame by frame against a reference decode.
// Two things of the sound server are not the musicdisk's and are allowed for: when a stream
// starts or is uncorked, the null sink mixes it in over the few milliseconds it had already
// rendered ahead as silence, and its monitor passes on only what comes after them, so a track is
// compared from `trackLead` on; and on a loaded machine the server may run dry: it then plays
// silence and drops what comes too late. Such a dropout (silence, then the track further on, at
// most `longestDropout` later) is counted and passed over inside a track, but the track's last
// `exactEnd` must arrive whole, which is what a cut end would break.
#pragma once

#include "tests/support/PulseServer.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace testsupport {

inline constexpr std::size_t frameBytes = captureFormat.frameBytes;
inline constexpr std::chrono::milliseconds trackLead(captureFormat.mixInLeadMs);
inline constexpr std::chrono::milliseconds longestDropout(250);
inline constexpr std::chrono::milliseconds exactEnd(300);

// The bytes of `time` of sound.
std::size_t bytesOf(std::chrono::milliseconds time);
// Whether bytes [from, from + length) are all there and all silence.
bool silent(const std::string& bytes, std::size_t from, std::size_t length);
bool zeroFrame(const std::string& bytes, std::size_t at);
// The sound from its first frame that is not silence on (empty when there is none).
std::string fromFirstSound(const std::string& sound);

// Follows every frame of `track` from `trackLead` on through `capture`, from byte `from` on, in
// order, passing over silence and the server's dropouts. `end` is where the capture of the track
// ends; `begin` where the compared part begins.
struct Followed {
    bool whole = false;
    std::size_t begin = std::string::npos, end = 0;
    int dropouts = 0;
    std::string why;
};
Followed follow(const std::string& capture, const std::string& track, std::size_t from = 0);

} // namespace testsupport
