// The track decoders on real files of every format: what each delivers, sample for sample,
// against the library's own decode (ov_read, op_read_stereo, libopenmpt's render; FLAC's, being
// lossless, is the very samples encoded), the format found from the content whatever the name,
// the limits, and damaged files, which are refused or end with their reason said once, with no
// crash and no endless read. The Windows build runs them too, under Wine.
#include "audio/decoders/Decoder.h"
#include "tables/DecoderTable.h"
#include "tests/support/ModuleRender.h"
#include "tests/support/OggFiles.h"
#include "tests/support/TrackFiles.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <opus/opusfile.h>
#include <random>
#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace audio;
using testsupport::readBytes;
using namespace std::string_literals;

namespace {

constexpr long block = 2048; // frames a read asks for, as the player's buffers do
const char* const realModule = "/usr/share/games/tecnoballz/musics/area3-game.mod";

std::unique_ptr<Decoder> open(const std::string& path, std::string& reason, long moduleRate = 48000) {
    return openDecoder(path.c_str(), DecoderOptions{moduleRate}, reason);
}

// Every frame the decoder gives, read block by block; `reads` is how many reads it took. A
// decoder that needs more than `maxReads` has stalled.
std::vector<std::int16_t> readAll(Decoder& decoder, int& reads, int maxReads = 100000) {
    std::vector<std::int16_t> all, chunk(static_cast<std::size_t>(block * decoder.channels()));
    for (reads = 0; !decoder.finished() && reads < maxReads; ++reads) {
        const long n = decoder.read(chunk.data(), block);
        all.insert(all.end(), chunk.begin(), chunk.begin() + n * decoder.channels());
    }
    return all;
}

std::vector<std::int16_t> asSamples(const std::string& littleEndian) {
    std::vector<std::int16_t> samples(littleEndian.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(littleEndian[2 * i]) |
                                               (static_cast<unsigned char>(littleEndian[2 * i + 1]) << 8));
    return samples;
}

std::vector<std::int16_t> opusReference(const std::string& path) {
    int error = 0;
    OggOpusFile* file = op_open_file(path.c_str(), &error);
    std::vector<std::int16_t> all, chunk(2 * block);
    for (int n = 0; file != nullptr && (n = op_read_stereo(file, chunk.data(), 2 * block)) > 0;)
        all.insert(all.end(), chunk.begin(), chunk.begin() + 2 * n);
    op_free(file);
    return all;
}

// The 16-bit samples a FLAC of `bits` bits plays as: its samples scaled to 16 bits.
std::vector<std::int16_t> scaledTo16(const std::vector<std::int32_t>& samples, int bits) {
    std::vector<std::int16_t> out;
    for (std::int32_t s : samples)
        out.push_back(static_cast<std::int16_t>(bits >= 16 ? s >> (bits - 16) : s << (16 - bits)));
    return out;
}

class DecoderTest : public ::testing::Test {
  protected:
    testsupport::TempDir dir;
    std::string reason;
    int reads = 0;
};

TEST_F(DecoderTest, VorbisDeliversWhatOvReadDecodesMonoAndStereo) {
    for (int channels : {1, 2}) {
        const std::string path = dir.path("sweep" + std::to_string(channels) + ".ogg");
        testsupport::writeSweep(path, 22050, channels, 22050);
        auto decoder = open(path, reason);
        ASSERT_NE(decoder, nullptr) << reason;
        EXPECT_EQ(decoder->format(), "Ogg Vorbis");
        EXPECT_EQ(decoder->rate(), 22050);
        EXPECT_EQ(decoder->channels(), channels);
        const auto samples = readAll(*decoder, reads);
        EXPECT_EQ(samples, asSamples(testsupport::decodeAll(path)));
        EXPECT_EQ(decoder->frames(), static_cast<std::int64_t>(samples.size()) / channels);
        EXPECT_TRUE(decoder->error().empty());
    }
}

TEST_F(DecoderTest, VorbisEndsWhereAChainedLinkChangesTheFormat) {
    const std::string chained = dir.path("chained.ogg"), first = dir.path("first.ogg");
    testsupport::writeTone(chained, 44100, 2, 30000);
    testsupport::writeTone(chained, 22050, 1, 30000, true);
    testsupport::writeTone(first, 44100, 2, 30000);
    auto decoder = open(chained, reason);
    ASSERT_NE(decoder, nullptr) << reason;
    EXPECT_EQ(readAll(*decoder, reads), asSamples(testsupport::decodeAll(first)));
    EXPECT_TRUE(decoder->error().empty());
}

TEST_F(DecoderTest, OpusDeliversWhatOpReadStereoDecodes) {
    for (int channels : {1, 2}) {
        const std::string path = dir.path("sweep" + std::to_string(channels) + ".opus");
        ASSERT_TRUE(testsupport::encodeOpus(
            testsupport::rawPcm(testsupport::sweepSamples(48000, channels, 24000, 16), 16), 48000, channels,
            path));
        auto decoder = open(path, reason);
        ASSERT_NE(decoder, nullptr) << reason;
        EXPECT_EQ(decoder->format(), "Ogg Opus");
        EXPECT_EQ(decoder->rate(), tables::decoderTable.opusRate);
        EXPECT_EQ(decoder->channels(), 2);
        const auto samples = readAll(*decoder, reads);
        EXPECT_EQ(samples, opusReference(path));
        EXPECT_EQ(decoder->frames(), static_cast<std::int64_t>(samples.size()) / 2);
        EXPECT_GT(samples.size(), 2u * 20000);
    }
}

TEST_F(DecoderTest, FlacDeliversItsSamplesAsFlacDecodesThemAtEveryDepth) {
    struct Case {
        int bits, channels;
        long rate;
        bool ogg;
    };
    for (Case c : {Case{16, 2, 44100, false}, Case{16, 1, 22050, false}, Case{24, 2, 96000, false},
                   Case{8, 2, 8000, false}, Case{16, 2, 44100, true}}) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.channels) + " channels" +
                     (c.ogg ? ", in Ogg" : ""));
        const std::string path =
            dir.path("sweep" + std::to_string(c.bits) + std::to_string(c.channels) + ".flac");
        const auto original = testsupport::sweepSamples(c.rate, c.channels, c.rate / 2, c.bits);
        ASSERT_TRUE(testsupport::encodeFlac(testsupport::rawPcm(original, c.bits), c.rate, c.channels, c.bits,
                                            c.ogg, path));
        auto decoder = open(path, reason);
        ASSERT_NE(decoder, nullptr) << reason;
        EXPECT_EQ(decoder->format(), c.ogg ? "Ogg FLAC" : "FLAC");
        EXPECT_EQ(decoder->rate(), c.rate);
        EXPECT_EQ(decoder->channels(), c.channels);
        const auto samples = readAll(*decoder, reads);
        EXPECT_EQ(samples, scaledTo16(original, c.bits));
        EXPECT_EQ(decoder->frames(), c.rate / 2);
    }
}

// Some taggers put an ID3v2 tag in front of a FLAC file: the file is still told by the mark
// behind the tag (its size in four 7-bit bytes, 0x01 0x00 = 128 bytes here).
TEST_F(DecoderTest, AFlacBehindAnId3TagPlaysAsFlac) {
    const std::string plain = dir.path("plain.flac"), tagged = dir.path("tagged.flac");
    const auto original = testsupport::sweepSamples(44100, 2, 22050, 16);
    ASSERT_TRUE(testsupport::encodeFlac(testsupport::rawPcm(original, 16), 44100, 2, 16, false, plain));
    testsupport::writeBytes(tagged,
                            "ID3\x04\x00\x00\x00\x00\x01\x00"s + std::string(128, '\0') + readBytes(plain));
    auto decoder = open(tagged, reason);
    ASSERT_NE(decoder, nullptr) << reason;
    EXPECT_EQ(decoder->format(), "FLAC");
    EXPECT_EQ(readAll(*decoder, reads), scaledTo16(original, 16));
}

TEST_F(DecoderTest, ModulesRenderAsLibopenmptDoesAndEndEvenWhenTheyLoopForever) {
    const std::string once = testsupport::protrackerModule(32, false);
    for (long rate : {48000L, 44100L}) {
        for (bool loop : {false, true}) {
            SCOPED_TRACE(std::to_string(rate) + (loop ? " Hz, looping" : " Hz"));
            const std::string bytes = testsupport::protrackerModule(32, loop);
            const std::string path = dir.path("tune.bin"); // no extension: the content tells
            testsupport::writeBytes(path, bytes);
            auto decoder = open(path, reason, rate);
            ASSERT_NE(decoder, nullptr) << reason;
            EXPECT_EQ(decoder->rate(), rate);
            EXPECT_EQ(decoder->channels(), 2);
            EXPECT_NE(decoder->format().find("ProTracker"), std::string::npos) << decoder->format();
            const auto samples = readAll(*decoder, reads, 1000);
            ASSERT_TRUE(decoder->finished());
            EXPECT_EQ(samples, testsupport::renderModule(loop ? bytes : once, rate));
            // 32 rows at speed 6 and 125 BPM: 3.84 s, whether or not the pattern jumps back; the
            // render goes on a little longer, while the last notes ring out.
            EXPECT_EQ(decoder->frames(), std::llround(3.84 * static_cast<double>(rate)));
            EXPECT_GE(static_cast<std::int64_t>(samples.size() / 2), decoder->frames());
            EXPECT_LT(static_cast<double>(samples.size()) / 2, 4.0 * static_cast<double>(rate));
        }
    }
}

// A module whose song lasts 87 hours plays tables::trackPlayLimits at most, and its length says
// so. With the bound made short, the frames before the fade are those the unbounded track plays,
// the fade falls to silence, and the track ends at the bound.
TEST_F(DecoderTest, AModuleLongerThanTheBoundFadesOutAndEndsThere) {
    const std::string path = dir.path("endless.mod");
    testsupport::writeBytes(path, testsupport::endlessModule());
    const long rate = 48000, fade = tables::trackPlayLimits.fadeSeconds * rate;
    auto played = open(path, reason, rate);
    ASSERT_NE(played, nullptr) << reason;
    EXPECT_EQ(played->frames(), tables::trackPlayLimits.maxSeconds * rate);

    DecoderOptions options{rate};
    options.maxSeconds = tables::trackPlayLimits.fadeSeconds + 2;
    auto bounded = openDecoder(path.c_str(), options, reason);
    ASSERT_NE(bounded, nullptr) << reason;
    const std::size_t frames = static_cast<std::size_t>(options.maxSeconds * rate);
    EXPECT_EQ(bounded->frames(), static_cast<std::int64_t>(frames));
    const auto samples = readAll(*bounded, reads, 1000);
    ASSERT_TRUE(bounded->finished());
    EXPECT_EQ(bounded->error(), "");
    ASSERT_EQ(samples.size(), 2 * frames);
    std::vector<std::int16_t> unbounded(samples.size());
    for (std::size_t at = 0; at < unbounded.size();)
        at += 2 * static_cast<std::size_t>(
                      played->read(unbounded.data() + at,
                                   std::min<long>(block, static_cast<long>((unbounded.size() - at) / 2))));
    const std::size_t fadeAt = 2 * (frames - static_cast<std::size_t>(fade));
    EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(fadeAt),
                           unbounded.begin()));
    // Loudest sample of each tenth of the fade, against the track's own there: ever quieter.
    double previous = 2;
    for (std::size_t part = 0; part < 10; ++part) {
        const std::size_t from = fadeAt + part * (samples.size() - fadeAt) / 10,
                          to = fadeAt + (part + 1) * (samples.size() - fadeAt) / 10;
        int loudest = 0, own = 0;
        for (std::size_t i = from; i < to; ++i) {
            loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
            own = std::max(own, std::abs(static_cast<int>(unbounded[i])));
        }
        ASSERT_GT(own, 0) << "the module is silent there";
        const double share = static_cast<double>(loudest) / own;
        EXPECT_LT(share, previous) << "tenth " << part;
        previous = share;
    }
    EXPECT_LT(previous, 0.11);
}

// A track followed by 2 GiB of zeros (a sparse file): FLAC and Opus, like Vorbis, stop looking
// for more audio after tables::trackScanLimits; the file is refused, or its audio plays and the
// track ends there, with the reason.
TEST_F(DecoderTest, ATrackFollowedByGigabytesWithoutAudioIsRefusedOrEndsWithTheReason) {
    const auto pcm = testsupport::rawPcm(testsupport::sweepSamples(48000, 2, 48000, 16), 16);
    const std::string files[] = {dir.path("t.flac"), dir.path("t.oga"), dir.path("t.opus"),
                                 dir.path("t.ogg")};
    ASSERT_TRUE(testsupport::encodeFlac(pcm, 48000, 2, 16, false, files[0]));
    ASSERT_TRUE(testsupport::encodeFlac(pcm, 48000, 2, 16, true, files[1]));
    ASSERT_TRUE(testsupport::encodeOpus(pcm, 48000, 2, files[2]));
    testsupport::writeSweep(files[3], 48000, 2, 48000);
    const std::string limit = std::to_string(tables::trackScanLimits.bytesWithoutPage >> 20) + " MiB without";
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        std::filesystem::resize_file(path, std::filesystem::file_size(path) + (2ull << 30));
        auto decoder = open(path, reason);
        if (decoder == nullptr) {
            // Where a long has 32 bits (Windows), libvorbisfile cannot take a file past 2 GiB at all.
            const bool narrow = sizeof(long) < sizeof(std::int64_t) && reason.find("larger than") == 0;
            EXPECT_TRUE(reason.find(limit) != std::string::npos || narrow) << reason;
            continue;
        }
        const auto samples = readAll(*decoder, reads, 1000);
        ASSERT_TRUE(decoder->finished()) << "still decoding after " << reads << " reads";
        EXPECT_NE(decoder->error().find(limit), std::string::npos) << decoder->error();
        EXPECT_LE(samples.size(), pcm.size() / 2 + 2 * 4096);
    }
}

#ifndef _WIN32
// A disk's resolved path is opened only while no symbolic link stands on its way: a track swapped
// for a link, or a folder on its way swapped for one, is refused, wherever the link leads.
TEST_F(DecoderTest, AResolvedPathIsRefusedOnceALinkStandsOnItsWay) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::canonical(dir.path("")), disk = folder / "disk", outside = folder / "outside";
    fs::create_directories(disk / "music");
    fs::create_directories(outside / "music");
    const std::string module = testsupport::protrackerModule(16, false);
    for (const fs::path& where : {disk / "music/a.mod", outside / "music/a.mod", outside / "secret.mod"})
        testsupport::writeBytes(where.string(), module);
    DecoderOptions options{48000};
    options.resolvedPath = true;
    const std::string track = (disk / "music/a.mod").string();
    EXPECT_NE(openDecoder(track.c_str(), options, reason), nullptr) << reason;

    fs::remove(disk / "music/a.mod");
    fs::create_symlink(outside / "secret.mod", disk / "music/a.mod");
    EXPECT_EQ(openDecoder(track.c_str(), options, reason), nullptr);
    EXPECT_NE(reason.find("symbolic link"), std::string::npos) << reason;

    fs::remove_all(disk / "music");
    fs::create_directory_symlink(outside / "music", disk / "music");
    EXPECT_EQ(openDecoder(track.c_str(), options, reason), nullptr);
    EXPECT_NE(reason.find("symbolic link"), std::string::npos) << reason;
    EXPECT_NE(open(track, reason), nullptr) << "a path that is no disk's follows links as ever";
}
#endif

TEST_F(DecoderTest, ARealModuleFromAGamePlaysToItsEnd) {
    const std::string bytes = readBytes(realModule);
    ASSERT_FALSE(bytes.empty()) << realModule << " is missing: scripts/setup.sh installs tecnoballz-data";
    auto decoder = open(realModule, reason, 44100);
    ASSERT_NE(decoder, nullptr) << reason;
    const auto samples = readAll(*decoder, reads);
    ASSERT_TRUE(decoder->finished());
    EXPECT_EQ(samples, testsupport::renderModule(bytes, 44100));
    EXPECT_GT(samples.size() / 2, 44100u * 10); // more than ten seconds of music
}

TEST_F(DecoderTest, OtherFilesAreRefusedWithWhatTheyAre) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* fragment;
    };
    std::string theora =
        readBytes((testsupport::writeTone(dir.path("t.ogg"), 44100, 2, 1000), dir.path("t.ogg")));
    theora.replace(theora.find("\x01vorbis"), 7, "\x80theora");
    const std::string wav = "RIFF\x24\x00\x00\x00WAVEfmt "s + std::string(40, '\0');
    const std::string mp3 = "ID3\x03\x00\x00\x00\x00\x00\x00"s + std::string(100, '\x55');
    for (const Case& c :
         {Case{"empty", "", "an empty file, not a track"}, Case{"wav", wav, "a WAV file, not a track"},
          Case{"mp3", mp3, "an MP3 file"}, Case{"theora", theora, "neither Vorbis, Opus nor FLAC"},
          Case{"text", "just some words, no music at all\n", "no format it knows"}}) {
        const std::string path = dir.path(std::string(c.name) + ".ogg");
        testsupport::writeBytes(path, c.bytes);
        EXPECT_EQ(open(path, reason), nullptr) << c.name;
        EXPECT_NE(reason.find(c.fragment), std::string::npos) << c.name << ": " << reason;
        EXPECT_NE(reason.find("Glasswing plays Ogg Vorbis, Ogg Opus, FLAC and tracker modules"),
                  std::string::npos);
    }
#ifndef _WIN32 // Windows has no FIFOs
    ASSERT_EQ(mkfifo(dir.path("fifo.ogg").c_str(), 0600), 0);
    EXPECT_EQ(open(dir.path("fifo.ogg"), reason), nullptr); // at once: a FIFO is never waited on
    EXPECT_EQ(reason, "not a regular file");
#endif
    EXPECT_EQ(open(dir.path(""), reason), nullptr);
    EXPECT_EQ(open(dir.path("none.flac"), reason), nullptr);
    EXPECT_EQ(reason, "No such file or directory");
}

TEST_F(DecoderTest, FormatsOutsideTheLimitsAreRefusedWithTheReason) {
    const std::string three = dir.path("three.flac"), slow = dir.path("slow.flac"),
                      module = dir.path("tune.mod");
    ASSERT_TRUE(testsupport::encodeFlac(
        testsupport::rawPcm(testsupport::sweepSamples(44100, 3, 4410, 16), 16), 44100, 3, 16, false, three));
    ASSERT_TRUE(testsupport::encodeFlac(testsupport::rawPcm(testsupport::sweepSamples(4000, 2, 400, 16), 16),
                                        4000, 2, 16, false, slow));
    testsupport::writeBytes(module, testsupport::protrackerModule(16, false));
    EXPECT_EQ(open(three, reason), nullptr);
    EXPECT_EQ(reason, "3 channels; only mono and stereo tracks play");
    EXPECT_EQ(open(slow, reason), nullptr);
    EXPECT_NE(reason.find("a sample rate of 4000 Hz"), std::string::npos) << reason;
    EXPECT_EQ(open(module, reason, 1000), nullptr);
    EXPECT_NE(reason.find("a sample rate of 1000 Hz"), std::string::npos) << reason;
}

TEST_F(DecoderTest, AnOpenCalledOffBeforeItBeginsReadsNothing) {
    const std::string path = dir.path("tone.ogg");
    testsupport::writeTone(path, 44100, 2, 4410);
    std::atomic<bool> cancel{true};
    EXPECT_EQ(openDecoder(path.c_str(), DecoderOptions{48000, &cancel}, reason), nullptr);
    EXPECT_EQ(reason, "the open was called off");
}

// Each format's intact file, damaged in the ways files are: cut short, overwritten with noise
// past the headers, noise with the right first bytes, or just the first bytes.
TEST_F(DecoderTest, DamagedFilesAreRefusedOrEndWithTheirReasonSaidOnce) {
    const std::string vorbis = dir.path("v.ogg"), opus = dir.path("o.opus"), flac = dir.path("f.flac");
    testsupport::writeSweep(vorbis, 44100, 2, 88200);
    const auto pcm = testsupport::rawPcm(testsupport::sweepSamples(48000, 2, 96000, 16), 16);
    ASSERT_TRUE(testsupport::encodeOpus(pcm, 48000, 2, opus));
    ASSERT_TRUE(testsupport::encodeFlac(pcm, 48000, 2, 16, false, flac));
    std::mt19937 random(27);
    auto noise = [&](std::size_t n) {
        std::string bytes(n, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        return bytes;
    };
    struct Damage {
        const char* name;
        std::function<std::string(const std::string&)> apply;
    };
    const Damage damages[] = {
        {"cut in half", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
        {"cut after the headers",
         [](const std::string& b) { return b.substr(0, std::min<std::size_t>(b.size(), 300)); }},
        {"noise past the headers",
         [&](const std::string& b) {
             const std::size_t keep = std::min<std::size_t>(4000, b.size() / 4);
             return b.substr(0, keep) + noise(b.size() - keep);
         }},
        {"noise in the middle",
         [&](const std::string& b) {
             return b.substr(0, b.size() / 3) + noise(b.size() / 3) + b.substr(2 * (b.size() / 3));
         }},
        {"first bytes then noise", [&](const std::string& b) { return b.substr(0, 4) + noise(20000); }},
        {"first bytes only", [](const std::string& b) { return b.substr(0, 4); }},
    };
    for (const std::string& intact : {readBytes(vorbis), readBytes(opus), readBytes(flac),
                                      testsupport::protrackerModule(32, false), readBytes(realModule)}) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(intact.substr(0, 4) + ", " + damage.name);
            const std::string path = dir.path("damaged");
            testsupport::writeBytes(path, damage.apply(intact));
            auto decoder = open(path, reason);
            if (decoder == nullptr) {
                EXPECT_FALSE(reason.empty());
                continue;
            }
            readAll(*decoder, reads, 20000); // a cut module still plays all its patterns
            ASSERT_TRUE(decoder->finished()) << "still decoding after " << reads << " reads";
            const std::string said = decoder->error();
            std::int16_t after[2 * block];
            EXPECT_EQ(decoder->read(after, block), 0);
            EXPECT_EQ(decoder->error(), said); // said once: the end stays the end
        }
    }
}

} // namespace
