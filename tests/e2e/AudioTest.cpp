#include "tests/e2e/Musicdisk.h"
#include "tests/support/OggFiles.h"

#include <chrono>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

namespace e2e {
namespace {

class AudioTest : public MusicdiskTest {};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(AudioTest, FirstTrackReachesTheSoundDevice) {
    launch();
    std::this_thread::sleep_for(1500ms);
    key("Escape");
    ASSERT_TRUE(musicdisk->waitExit(10s).has_value());
    std::string played = readFile(audioPath);
    std::string decoded = testsupport::decodeAll(std::string(GLASSWING_BUILD_DIR) + "/tracks/hollowmere.ogg");
    ASSERT_GT(decoded.size(), 200000u);
    // What the device played starts with the track's first second, after any silence SDL
    // played before the first buffer arrived.
    std::size_t start = played.find_first_not_of('\0');
    ASSERT_NE(start, std::string::npos) << "only silence was played";
    std::size_t firstSound = decoded.find_first_not_of('\0');
    start -= start % 4;
    ASSERT_GE(played.size() - start, 44100u * 4);
    EXPECT_EQ(played.substr(start, 44100 * 4), decoded.substr(firstSound - firstSound % 4, 44100 * 4));
}

} // namespace
} // namespace e2e
