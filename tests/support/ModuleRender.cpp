#include "tests/support/ModuleRender.h"

#include <libopenmpt/libopenmpt.h>

namespace testsupport {

std::vector<std::int16_t> renderModule(const std::string& bytes, long rate) {
    constexpr std::size_t block = 2048;
    openmpt_module* module =
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<std::int16_t> all, chunk(2 * block);
    if (module == nullptr) return all;
    openmpt_module_set_repeat_count(module, 0);
    openmpt_module_ctl_set_integer(module, "dither", 0);
    for (std::size_t n = 0; (n = openmpt_module_read_interleaved_stereo(
                                 module, static_cast<std::int32_t>(rate), block, chunk.data())) > 0;)
        all.insert(all.end(), chunk.begin(), chunk.begin() + static_cast<long>(2 * n));
    openmpt_module_destroy(module);
    return all;
}

} // namespace testsupport
