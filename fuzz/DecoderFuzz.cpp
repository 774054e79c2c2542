// Fuzz target for the track decoders: the input is a track file of any format. It is opened as
// a track is (from a path, here a memory file's), the format found from its content, and read
// block by block to its end, then once more after it.
// Limits: at most `readsPerInput` reads of 2048 frames (about 3 s at 44.1 kHz) per input, so
// one input costs milliseconds.
#include "audio/decoders/Decoder.h"
#include "tables/AudioTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int readsPerInput = 64;
constexpr long frames = 2048;
int memoryFile = -1;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (memoryFile < 0) memoryFile = memfd_create("track", MFD_CLOEXEC);
    if (ftruncate(memoryFile, 0) != 0 || pwrite(memoryFile, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    const std::string path = "/proc/self/fd/" + std::to_string(memoryFile);
    std::string reason;
    auto decoder =
        audio::openDecoder(path.c_str(), audio::DecoderOptions{tables::waveOutDefaults.sampleRate}, reason);
    if (decoder == nullptr) return 0;
    static std::int16_t block[2 * frames];
    for (int i = 0; i < readsPerInput && !decoder->finished(); ++i) decoder->read(block, frames);
    decoder->read(block, frames);
    return 0;
}
