// A disk of real music by others, made as a musician makes one: an Ogg Vorbis piece from Debian's
// funnyboat and a Scream Tracker 3 and an Impulse Tracker module from pingus-data, copied into a
// folder with a disk.toml. `glasswing --check` finds it sound; started on it, the musicdisk's
// window bears the disk's title, and a private PulseAudio's sink receives the Ogg sample for
// sample as libvorbisfile decodes it and, after Down and Down again, each module sample for
// sample as libopenmpt renders it (SinkCapture.h follows each).
#include "audio/WaveOutDriver.h"
#include "tests/e2e/Musicdisk.h"
#include "tests/support/PlayerReference.h"
#include "tests/support/PulseServer.h"
#include "tests/support/SinkCapture.h"

#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace e2e {
namespace {

const fs::path oggPiece = "/usr/share/games/funnyboat/data/JDruid-Trip_on_the_Funny_Boat.ogg";
const fs::path moduleFolder = "/usr/share/games/pingus/data/music";
const std::string diskTitle = "Borrowed Tunes";
// Played as decoded (no levelling), so that every sample that reaches the sink is the library's.
const std::string manifest = "title = \"" + diskTitle + "\"\n" + R"(author = "Various"
loudness = "off"
scroller = "MUSIC BY JDRUID AND THE PINGUS COMPOSERS, FROM DEBIAN'S GAMES.   "

[[tracks]]
file = "music/funny boat.ogg"
title = "FUNNY BOAT"
description = ["TRIP ON THE FUNNY BOAT", "BY JDRUID", "-FROM FUNNYBOAT"]

[[tracks]]
file = "music/giirm.s3m"
title = "GIIRM"
description = ["A SCREAM TRACKER TUNE", "-FROM PINGUS"]

[[tracks]]
file = "music/matth.it"
title = "MATTH"
description = ["AN IMPULSE TRACKER TUNE", "-FROM PINGUS"]
)";
constexpr std::chrono::milliseconds compared = 3s;     // how much of each track is compared
constexpr std::chrono::milliseconds heardWithin = 30s; // a generous deadline on a loaded machine

// The sink's rate is the Ogg piece's, and the one the player renders modules at: the sound server
// resamples neither.
class BorrowedDiskTest : public MusicdiskTest {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // Heard in real time through a sound server: an instrumented build decodes too slowly.
        GTEST_SKIP() << "real-time sound server tests do not run in sanitizer builds";
#endif
        ASSERT_TRUE(fs::exists(oggPiece)) << "funnyboat is not installed (scripts/setup.sh)";
        ASSERT_TRUE(fs::exists(moduleFolder)) << "pingus-data is not installed (scripts/setup.sh)";
        fs::create_directories(folder / "music");
        fs::copy_file(oggPiece, folder / "music/funny boat.ogg");
        fs::copy_file(moduleFolder / "gd-giirm.s3m", folder / "music/giirm.s3m");
        fs::copy_file(moduleFolder / "gd-matth.it", folder / "music/matth.it");
        std::ofstream(folder / "disk.toml") << manifest;
        ASSERT_TRUE(pulse.ok()) << "the private PulseAudio server did not start";
    }

    // The first `compared` of a decode from its first frame that is not silence.
    static std::string opening(const std::string& sound) {
        return testsupport::fromFirstSound(sound).substr(0, testsupport::bytesOf(compared));
    }
    // Follows `track`'s opening through the sink from capture byte `from` on, once all of it can
    // have arrived. (Tracker music repeats itself sample for sample: a piece of its end may well
    // be heard before the end itself, so only its beginning is looked for.)
    void expectHeard(const std::string& track, const std::string& what, std::size_t from = 0) {
        const std::string beginning = track.substr(testsupport::bytesOf(testsupport::trackLead), 1024);
        std::size_t at = std::string::npos;
        ASSERT_TRUE(eventually(
            [&] { return (at = pulse.recorded().find(beginning, from)) != std::string::npos; }, heardWithin))
            << what << " was not heard\n"
            << musicdisk->stderrText();
        ASSERT_TRUE(
            eventually([&] { return pulse.recorded().size() > at + track.size() + testsupport::bytesOf(1s); },
                       heardWithin))
            << "the sink stopped receiving";
        const testsupport::Followed f = testsupport::follow(pulse.recorded(), track, from);
        EXPECT_TRUE(f.whole) << what << ": " << f.why << " (after " << f.dropouts
                             << " dropouts of the server)";
    }
    // Whether the sound server plays a stream named after the track `title`.
    bool playing(const std::string& title) {
        return pulse.pactl({"list", "sink-inputs"}).find("media.name = \"" + title + "\"") !=
               std::string::npos;
    }

    testsupport::TempDir work;
    const fs::path folder = work.path("borrowed");
    testsupport::PulseServer pulse;
};

TEST_F(BorrowedDiskTest, PassesTheCheckAndPlaysTheOggThenAfterDownEachModuleSampleForSample) {
    testsupport::ChildProcess check({GLASSWING_BINARY, "--check", folder.string()},
                                    {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, work.path(""));
    const std::optional<int> checked = check.waitExit(120s);
    ASSERT_TRUE(checked.has_value()) << "the check did not end";
    EXPECT_EQ(*checked, 0) << check.stderrText();
    EXPECT_EQ(check.stderrText(), "");

    pulse.startRecording();
    ASSERT_TRUE(eventually([&] { return !pulse.recorded().empty(); }, heardWithin))
        << "parec records nothing";
    auto env = pulse.clientEnvironment();
    env["SDL_AUDIODRIVER"] = "pulseaudio";
    workDir = work.path("");
    windowTitle = diskTitle; // launch waits for a window of this title
    launch(env, {folder.string()});

    const std::string ogg = opening(testsupport::decodeAll((folder / "music/funny boat.ogg").string()));
    ASSERT_FALSE(ogg.empty()) << "libvorbisfile cannot decode " << oggPiece;
    EXPECT_TRUE(eventually([&] { return playing("FUNNY BOAT"); }, heardWithin));
    expectHeard(ogg, "the Ogg piece");

    // Down and Down again: each module as libopenmpt renders it at the rate the player asks for.
    audio::WaveOutDriver driver;
    driver.setDefaults();
    for (const auto& [file, title] :
         {std::pair{"music/giirm.s3m", "GIIRM"}, std::pair{"music/matth.it", "MATTH"}}) {
        SCOPED_TRACE(file);
        const std::vector<std::int16_t> render =
            testsupport::moduleAsPlayed(testsupport::readBytes((folder / file).string()), driver.sampleRate);
        const std::string module =
            opening(std::string(reinterpret_cast<const char*>(render.data()), render.size() * 2));
        ASSERT_FALSE(module.empty()) << "libopenmpt cannot render " << file;
        const std::size_t downAt = pulse.recorded().size();
        key("Down");
        EXPECT_TRUE(eventually([&] { return playing(title); }, heardWithin));
        expectHeard(module, file, downAt);
    }
}

} // namespace
} // namespace e2e
