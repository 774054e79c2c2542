/*
 * Loads a module from memory, reads it block by block until libopenmpt has no more to give, and
 * collects the samples. One template serves both formats; the public functions differ in the
 * sample type and the read function they pass.
 */
#include "tests/support/ModuleRender.h"

#include <libopenmpt/libopenmpt.h>

namespace testsupport {

namespace {

// Every block `read` gives from the module in `bytes`, played once through without dither.
template <typename Sample, typename Read>
std::vector<Sample> render(const std::string& bytes, long rate, Read read) {
    constexpr std::size_t block = 2048;
    openmpt_module* module =
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr);
    // `block` counts stereo frames, so the chunk needs two samples for each.
    std::vector<Sample> all, chunk(2 * block);
    if (module == nullptr) return all;
    // Zero repeats lets the read return 0 at the song's end, which is what stops the loop.
    openmpt_module_set_repeat_count(module, 0);
    openmpt_module_ctl_set_integer(module, "dither", 0);
    // A last read of 500 frames appends 1000 samples, not the whole chunk.
    for (std::size_t n = 0; (n = read(module, static_cast<std::int32_t>(rate), block, chunk.data())) > 0;)
        all.insert(all.end(), chunk.begin(), chunk.begin() + static_cast<long>(2 * n));
    openmpt_module_destroy(module);
    return all;
}

} // namespace

std::vector<std::int16_t> renderModule(const std::string& bytes, long rate) {
    return render<std::int16_t>(bytes, rate, openmpt_module_read_interleaved_stereo);
}

std::vector<float> renderModuleFloat(const std::string& bytes, long rate) {
    return render<float>(bytes, rate, openmpt_module_read_interleaved_float_stereo);
}

} // namespace testsupport
