// Sample buffers of a whole piece (tens of megabytes each), zeroed, backed by the kernel's
// transparent huge pages where it offers them on request: touching a buffer then costs one page
// fault per 2 MB instead of one per 4 kB, and far fewer TLB misses, about a tenth of the
// generator's CPU. Where huge pages are not offered the buffer is an ordinary one; the contents
// are the same either way. Any thread.
#pragma once

#include <cstddef>
#include <vector>

namespace trackgen {

// `count` zeroed samples.
std::vector<float> silentSamples(std::size_t count);

} // namespace trackgen
