// The tracker module back end, over libopenmpt (MOD, XM, IT, S3M and every other format it
// reads): the file read whole into memory, rendered as stereo at the rate asked for with the
// library's default interpolation, and played once through: repeat count 0, so the track ends
// after the song's length even when its patterns loop forever. Without dither: libopenmpt's
// default adds random noise below the 16th bit, so no two renders were alike and what a device
// receives could not be compared with a decode sample by sample. libopenmpt's log is kept quiet;
// its reason for refusing a file is passed on.
#include "audio/decoders/BackEnds.h"
#include "tables/DecoderTable.h"

#include <cmath>
#include <libopenmpt/libopenmpt.h>
#include <vector>

namespace audio {
namespace {

// The whole file, or false when it is larger than a module can be or cannot be read.
bool readWhole(DecoderSource& source, std::vector<char>& bytes, std::string& reason) {
    const std::int64_t size = source.size();
    const std::size_t limit = tables::decoderTable.maxModuleBytes;
    if (size < 0 || static_cast<std::uint64_t>(size) > limit) {
        reason = size < 0 ? "the file cannot be read"
                          : "larger than a module can be (" + std::to_string(limit >> 20) + " MiB)";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    if (source.read(bytes.data(), bytes.size()) != bytes.size()) {
        reason = "the file cannot be read";
        return false;
    }
    return true;
}

std::string metadata(openmpt_module* module, const char* key) {
    const char* value = openmpt_module_get_metadata(module, key);
    std::string text = value != nullptr ? value : "";
    openmpt_free_string(value);
    return text;
}

class ModuleDecoder final : public Decoder {
  public:
    ~ModuleDecoder() override {
        if (module != nullptr) openmpt_module_destroy(module);
    }

    bool open(DecoderSource& source, long rate, std::string& reason) {
        std::vector<char> bytes;
        if (!readWhole(source, bytes, reason)) return false;
        int error = 0;
        const char* message = nullptr;
        module =
            openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                               openmpt_error_func_ignore, nullptr, &error, &message, nullptr);
        if (module == nullptr) {
            reason = std::string("the module cannot be read: ") +
                     (message != nullptr ? message : openmpt_error_string(error));
            openmpt_free_string(message);
            return false;
        }
        openmpt_free_string(message);
        openmpt_module_set_repeat_count(module, 0);
        openmpt_module_ctl_set_integer(module, "dither", 0);
        sampleRate = rate;
        channelCount = 2;
        const double seconds = openmpt_module_get_duration_seconds(module);
        length =
            std::isfinite(seconds) && seconds > 0 ? std::llround(seconds * static_cast<double>(rate)) : 0;
        wholeAtOpen = true;
        const std::string type = metadata(module, "type_long");
        formatName = type.empty() ? "tracker module" : type;
        return true;
    }

  protected:
    long decode(std::int16_t* into, long count) override {
        const std::size_t n = openmpt_module_read_interleaved_stereo(
            module, static_cast<std::int32_t>(sampleRate), static_cast<std::size_t>(count), into);
        if (n == 0) end(); // the song's end: libopenmpt renders nothing more once it is played
        return static_cast<long>(n);
    }

  private:
    openmpt_module* module = nullptr;
};

} // namespace

std::unique_ptr<Decoder> openModule(std::unique_ptr<DecoderSource> source, long rate, std::string& reason) {
    auto decoder = std::make_unique<ModuleDecoder>();
    if (!decoder->open(*source, rate, reason)) return nullptr;
    return decoder;
}

// Its row of the list of formats (BackEnds.h): whatever libopenmpt's probe of the first bytes
// says it reads.
namespace {

bool probedModule(const FileHead& head) {
    if (head.size == 0) return false;
    int error = 0;
    const char* message = nullptr;
    const int result = openmpt_probe_file_header(
        OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, head.bytes, head.size,
        head.fileSize > 0 ? static_cast<std::uint64_t>(head.fileSize) : 0, openmpt_log_func_silent, nullptr,
        openmpt_error_func_ignore, nullptr, &error, &message);
    openmpt_free_string(message);
    return result == OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS;
}

} // namespace

extern const DecoderFormat moduleFormat{
    "tracker modules", openmpt_probe_file_header_get_recommended_size(), probedModule,
    [](std::unique_ptr<DecoderSource> source, const DecoderOptions& options, std::string& reason) {
        return openModule(std::move(source), options.moduleRate, reason);
    }};

} // namespace audio
