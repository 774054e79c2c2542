// Writes the fuzz targets' starting inputs into a folder: short generated tracks (the formats the
// player meets: stereo and mono, several rates, a chained stream), the skin's pictures and every
// text the scene lays out.
//   make_fuzz_seeds FOLDER   (FOLDER/track, FOLDER/gif and FOLDER/text are made)
#include "platform/Resources.h"
#include "tables/Tracks.h"
#include "tools/oggenc/OggEncoder.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A tenth of a second is a few Ogg pages: small inputs mutate fast and still decode to sound.
constexpr double seedSeconds = 0.1;

void writeTone(const std::string& path, long rate, int channels, bool append) {
    const auto frames = static_cast<long>(seedSeconds * static_cast<double>(rate));
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<std::size_t>(i * channels + c)] = static_cast<float>(
                0.4 * std::sin(2 * M_PI * (330.0 + 110.0 * c) * static_cast<double>(i) / rate));
    OggEncoder encoder(path, channels, rate, 0.1f, append ? 2 : 1, append);
    encoder.write(samples.data(), frames);
    encoder.finish();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    for (const char* kind : {"track", "gif", "text"}) fs::create_directories(folder / kind);

    struct Tone {
        const char* name;
        long rate;
        int channels;
    };
    for (Tone t : {Tone{"stereo44100", 44100, 2}, Tone{"mono22050", 22050, 1}, Tone{"stereo8000", 8000, 2},
                   Tone{"mono48000", 48000, 1}})
        writeTone((folder / "track" / (std::string(t.name) + ".ogg")).string(), t.rate, t.channels, false);
    const std::string chained = (folder / "track" / "chained.ogg").string();
    writeTone(chained, 44100, 2, false);
    writeTone(chained, 22050, 1, true);

    for (int id = 0; id < 1000; ++id)
        if (const platform::EmbeddedResource* r = platform::findResource(id))
            std::ofstream(folder / "gif" / (std::to_string(id) + ".gif"), std::ios::binary)
                .write(reinterpret_cast<const char*>(r->bytes), static_cast<std::streamsize>(r->size));

    int n = 0;
    for (const tables::TrackRow& row : tables::trackRows)
        for (const char* text : {row.title, row.description})
            std::ofstream(folder / "text" / (std::to_string(n++) + ".txt"), std::ios::binary) << text;
    return 0;
}
