// make_test_disk: writes a small disk of every kind of track for the browser tests: the Ogg file
// given, a tiny ProTracker module and a FLAC sweep, with its disk.toml, and libopenmpt's own
// render of the module at the rate the player renders it at, the sound driver's (raw interleaved
// 16-bit little-endian samples), for the tests to compare the page's sound with:
//
//   make_test_disk OGG DISK_FOLDER MODULE_REFERENCE.raw
//
// The disk's title and track titles are read back from its disk.toml by the tests.
#include "audio/WaveOutDriver.h"
#include "tests/support/PlayerReference.h"
#include "tests/support/TrackFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// About 8 s at the module's speed: the test hears 2 s of it and steps on long before its end,
// which would otherwise slide the list on by itself under load.
constexpr int moduleRows = 64;
constexpr long flacRate = 44100, flacFrames = 2 * 44100;

// Played as decoded (no levelling), so that the page's module is the render it is compared with.
constexpr const char* manifest = R"(title = "WEB TEST DISK"
author = "GLASSWING TESTS"
loudness = "off"
scroller = "A DISK OF EVERY KIND OF TRACK, PACKED FOR THE PAGE"

[[tracks]]
file = "music/intro.ogg"
title = "OGG INTRO"
description = ["A GENERATED OGG"]

[[tracks]]
file = "music/tune.mod"
title = "SQUARE TUNE"
description = ["A TINY MODULE", "FOUR CHANNELS"]

[[tracks]]
file = "music/sweep.flac"
title = "FLAC SWEEP"
description = ["A RISING SWEEP"]
)";

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_test_disk OGG DISK_FOLDER MODULE_REFERENCE.raw\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[2];
    std::error_code error;
    fs::create_directories(folder / "music", error);
    fs::copy_file(argv[1], folder / "music/intro.ogg", fs::copy_options::overwrite_existing, error);
    if (error) {
        std::fprintf(stderr, "make_test_disk: cannot copy %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    const std::string module = testsupport::protrackerModule(moduleRows, false);
    testsupport::writeBytes((folder / "music/tune.mod").string(), module);
    testsupport::writeBytes((folder / "disk.toml").string(), manifest);
    const std::string sweep = testsupport::rawPcm(testsupport::sweepSamples(flacRate, 2, flacFrames, 16), 16);
    const fs::path flac = folder / "music/sweep.flac";
    const bool encoded = testsupport::encodeFlac(sweep, flacRate, 2, 16, false, flac.string());
    fs::remove(flac.string() + ".raw", error); // the encoder's input, not part of the disk
    if (!encoded) {
        std::fprintf(stderr, "make_test_disk: flac failed\n");
        return 1;
    }
    audio::WaveOutDriver driver;
    driver.setDefaults();
    const std::vector<std::int16_t> rendered = testsupport::moduleAsPlayed(module, driver.sampleRate);
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(rendered.data()),
              static_cast<std::streamsize>(rendered.size() * sizeof(std::int16_t)));
    if (rendered.empty() || !out) {
        std::fprintf(stderr, "make_test_disk: cannot write the module's render into %s\n", argv[3]);
        return 1;
    }
    return 0;
}
