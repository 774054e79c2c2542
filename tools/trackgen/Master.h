// Mastering: brings a finished stereo mix to the target loudness (EBU R128 integrated, measured
// by the same code the tests use) and holds its true peak under the limiter ceiling, both from
// trackTargets, making up in further passes what the limiter took; a last DC blocker removes
// the offset that limiting lopsided peaks leaves. Offline, single-threaded.
//
// The limiter looks ahead: the gain a sample needs is held over `holdSeconds` around it and then
// smoothed over `smoothSeconds`, so it is already down when the peak arrives and recovers
// without pumping on single transients.
#pragma once

#include <vector>

namespace trackgen {

struct LimiterTimes {
    double holdSeconds = 0.05, smoothSeconds = 0.005;
};

// Scales and limits `stereo` in place.
void master(std::vector<float>& stereo);

// Lowers the gain wherever the 4x oversampled peak would pass `ceilingDb`. `gain` is working
// memory, one value per frame, that repeated passes share.
void limitTruePeak(std::vector<float>& stereo, double ceilingDb, std::vector<float>& gain);

} // namespace trackgen
