#include "tools/trackgen/Buffers.h"

#include <cstdint>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace trackgen {
namespace {

// The huge page size of x86-64 and of AArch64 with 4 kB base pages.
constexpr std::uintptr_t hugePageBytes = std::uintptr_t{2} << 20;

// Asks for huge pages over the whole 2 MB pages inside [data, data + bytes), before the first
// touch; a refusal (no such kernel feature) leaves ordinary pages, which is fine.
void preferHugePages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    auto begin = (reinterpret_cast<std::uintptr_t>(data) + hugePageBytes - 1) & ~(hugePageBytes - 1);
    auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(hugePageBytes - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

} // namespace

std::vector<float> silentSamples(std::size_t count) {
    std::vector<float> samples;
    samples.reserve(count);
    preferHugePages(samples.data(), count * sizeof(float));
    samples.resize(count);
    return samples;
}

} // namespace trackgen
