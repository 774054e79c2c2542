// Writes the fuzz targets' starting inputs into a folder: short generated tracks (the formats the
// player meets: stereo and mono, several rates, a chained stream), the skin's pictures, every
// text the scene lays out, a track of every format the decoders read, and the built-in disk's
// manifest with a few others.
//   make_fuzz_seeds FOLDER   (FOLDER/track, gif, text, decoder and disk are made)
#include "disk/BuiltInDisk.h"
#include "platform/Resources.h"
#include "tables/DiskTable.h"
#include "tests/support/TrackFiles.h"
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

// A short track of every format besides Vorbis: a module written here, a real one when the
// game's music is installed, and Opus and FLAC made by their encoders.
void writeDecoderSeeds(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    testsupport::writeBytes((folder / "short.mod").string(), testsupport::protrackerModule(16, false));
    testsupport::writeBytes((folder / "looping.mod").string(), testsupport::protrackerModule(16, true));
    std::error_code error;
    fs::copy_file("/usr/share/games/tecnoballz/musics/area3-game.mod", folder / "real.mod", error);
    const std::string pcm = testsupport::rawPcm(testsupport::sweepSamples(48000, 2, 4800, 16), 16);
    testsupport::encodeOpus(pcm, 48000, 2, (folder / "sweep.opus").string());
    testsupport::encodeFlac(pcm, 48000, 2, 16, false, (folder / "sweep.flac").string());
    testsupport::encodeFlac(pcm, 48000, 2, 16, true, (folder / "sweep.oga").string());
    for (const char* raw : {"sweep.opus.raw", "sweep.flac.raw", "sweep.oga.raw"}) fs::remove(folder / raw);
    for (const fs::directory_entry& track : fs::directory_iterator(folder.parent_path() / "track"))
        fs::copy_file(track.path(), folder / track.path().filename(), error);
}

// Manifests that nest deep: a dotted key and a table header of 100,000 parts (which once
// overflowed the TOML parser's stack), and keys and inline tables as deep as a manifest may nest.
void writeDeepSeeds(const std::filesystem::path& folder) {
    auto parts = [](int count) {
        std::string key = "a";
        for (int i = 1; i < count; ++i) key += ".a";
        return key;
    };
    const tables::ManifestNesting& nesting = tables::manifestNesting;
    std::ofstream(folder / "deep-key.toml") << "title = 'T'\n" << parts(100000) << " = 1\n";
    std::ofstream(folder / "deep-header.toml") << "title = 'T'\n[" << parts(100000) << "]\n";
    std::string value = "1";
    for (int depth = 1; depth < nesting.depth; ++depth)
        value = "{" + parts(nesting.keyParts) + " = " + value + "}";
    std::ofstream(folder / "deep-inline.toml") << "title = 'T'\n[" << parts(nesting.keyParts) << "]\n"
                                               << parts(nesting.keyParts) << " = " << value << "\n";
    std::ofstream(folder / "deep-list.toml")
        << "title = 'T'\nx = " << std::string(100000, '[') << std::string(100000, ']') << "\n";
}

void writeDiskSeeds(const std::filesystem::path& folder) {
    std::filesystem::copy_file(GLASSWING_SOURCE_DIR "/data/disk/disk.toml", folder / "builtin.toml",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(folder / "full.toml")
        << "title = \"Borrowed Tunes\"\nauthor = \"Various\"\nscroller = \"HI\"\n"
           "skin = \"skin\"\n[[tracks]]\nfile = \"music/intro.ogg\"\ntitle = \"INTRO\"\n"
           "description = [\"LINE ONE\", \"LINE TWO\", \"-LINE THREE\"]\n";
    std::ofstream(folder / "inline.toml")
        << "title = 'T'\ntracks = [{file = '../x', title = 3}, {description = []}]\n";
    writeDeepSeeds(folder);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    for (const char* kind : {"track", "gif", "text", "decoder", "disk"})
        fs::create_directories(folder / kind);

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
    for (const disk::Track& track : disk::builtInDisk(".").tracks)
        for (const std::string& text : {track.title, disk::descriptionText(track)})
            std::ofstream(folder / "text" / (std::to_string(n++) + ".txt"), std::ios::binary) << text;
    writeDecoderSeeds(folder / "decoder");
    writeDiskSeeds(folder / "disk");
    return 0;
}
