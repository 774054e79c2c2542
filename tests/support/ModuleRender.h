// libopenmpt's own render of a tracker module, to compare what the player delivers against: stereo
// 16-bit or float at the rate asked for, played once through, without dither, read in blocks as the
// player's buffers are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The module in `bytes` rendered to its song's end; empty when libopenmpt cannot read it.
std::vector<std::int16_t> renderModule(const std::string& bytes, long rate);
// The same in float, full scale ±1, as the player renders it (it may go past full scale).
std::vector<float> renderModuleFloat(const std::string& bytes, long rate);

} // namespace testsupport
