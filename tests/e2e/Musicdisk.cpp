/*
 * Starts the built program on a private X server and lets a test send it input, look at its
 * picture and search the sound it wrote to a file. A call to launch comes first: it stores the
 * process, the window and the audio path that the other methods work on, and TearDown clears up
 * after the test. The X server outlives single tests and is shared through a static pointer. The
 * free functions at the end keep no state.
 */
#include "tests/e2e/Musicdisk.h"

#include "tables/WindowTable.h"
#include "tests/support/OggFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace e2e {

std::unique_ptr<testsupport::XvfbServer> MusicdiskTest::xserver;

void MusicdiskTest::SetUpTestSuite() {
    xserver = std::make_unique<testsupport::XvfbServer>(screenWidth, screenHeight);
}

void MusicdiskTest::TearDownTestSuite() {
    xserver.reset();
}

void MusicdiskTest::TearDown() {
    // The process object goes before the files the program was told to use. A test that calls
    // makeConfigHome without launch has a folder but no audio path.
    musicdisk.reset();
    if (!audioPath.empty()) unlink(audioPath.c_str());
    if (!configHome.empty()) std::filesystem::remove_all(configHome);
}

void MusicdiskTest::launch(std::map<std::string, std::string> env, std::vector<std::string> args) {
    ASSERT_TRUE(xserver && xserver->ok()) << "Xvfb did not start";
    audioPath = "/tmp/glasswing-audio-" + std::to_string(getpid()) + ".raw";
    // An earlier launch's sound would be read as this one's until SDL's writer truncates the file.
    unlink(audioPath.c_str());
    makeConfigHome();
    // emplace leaves a key that is already there, so a caller's value wins: with
    // SDL_AUDIODRIVER=dummy in env the disk writer is not chosen. makeConfigHome has to run before
    // this, since it fills configHome.
    env.emplace("XDG_CONFIG_HOME", configHome);
    env.emplace("XDG_CACHE_HOME", configHome + "/cache");
    args.insert(args.begin(), binary);
    env.emplace("DISPLAY", xserver->name());
    env.emplace("SDL_AUDIODRIVER", "disk");
    env.emplace("SDL_DISKAUDIOFILE", audioPath);
    // The new process object is made before the assignment destroys an earlier one, so a test that
    // launches again resets musicdisk first.
    musicdisk = std::make_unique<testsupport::ChildProcess>(args, env, workDir);
    window = xserver->findWindow(windowTitle, windowTimeoutMs);
    ASSERT_NE(window, 0u) << "no window titled \"" << windowTitle
                          << "\"; stderr: " << musicdisk->stderrText();
}

void MusicdiskTest::makeConfigHome() {
    if (!configHome.empty()) return;
    char folder[] = "/tmp/glasswing-config-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    configHome = folder;
}

void MusicdiskTest::key(const char* name) {
    xserver->xdotool({"key", name});
}

void MusicdiskTest::pointTo(int x, int y) {
    int wx = 0, wy = 0, w = 0, h = 0;
    xserver->geometry(window, wx, wy, w, h);
    // One pixel short of the target, so that the relative step ends on it: for a window at 100 and
    // x = 30 the pointer goes to 129, then to 130.
    xserver->xdotool({"mousemove", std::to_string(wx + x - 1), std::to_string(wy + y)});
    xserver->xdotool({"mousemove_relative", "1", "0"});
}

void MusicdiskTest::clickAt(int x, int y) {
    pointTo(x, y);
    xserver->xdotool({"click", "1"});
}

std::vector<std::uint32_t> MusicdiskTest::windowPixels() {
    int x = 0, y = 0, w = 0, h = 0;
    xserver->geometry(window, x, y, w, h);
    return xserver->screenshot(x, y, w, h);
}

std::map<int, std::uint32_t> MusicdiskTest::skinOnScreen() {
    int wx = 0, wy = 0, ww = 0, wh = 0, sw = 0, sh = 0;
    xserver->geometry(window, wx, wy, ww, wh);
    auto screen = xserver->xwdRoot(sw, sh);
    std::map<int, std::uint32_t> out;
    for (int y = 0; y < wh && !screen.empty(); ++y)
        for (int x = 0; x < ww; ++x)
            if (!inStrip(x, y) && wx + x >= 0 && wx + x < sw && wy + y >= 0 && wy + y < sh)
                out[y * ww + x] = screen[static_cast<std::size_t>(wy + y) * sw + wx + x];
    return out;
}

bool MusicdiskTest::waitForFrames() {
    const tables::Strip& list = tables::strips[0];
    return eventually([&] {
        auto shot = windowPixels();
        // The size check also keeps the indexes below inside the picture.
        if (shot.size() != static_cast<std::size_t>(tables::windowWidth) * tables::windowHeight) return false;
        // Before the first frame the strips are the window's white background; a frame brings the
        // dark scene with bright titles. The strips go to the server one after another, so a
        // picture taken meanwhile may show the list's first frame beside a white description:
        // every strip must have left the white.
        int bright = 0, dark = 0;
        for (int y = list.windowY; y < list.windowY + list.height; ++y)
            for (int x = list.windowX; x < list.windowX + list.width; ++x) {
                std::uint32_t blue = shot[static_cast<std::size_t>(y) * tables::windowWidth + x] & 0xff;
                bright += blue > 200;
                dark += blue < 100;
            }
        for (const tables::Strip& s : tables::strips) {
            int white = 0;
            for (int y = s.windowY; y < s.windowY + s.height; ++y)
                for (int x = s.windowX; x < s.windowX + s.width; ++x)
                    white += (shot[static_cast<std::size_t>(y) * tables::windowWidth + x] & 0xffffffu) ==
                             0xffffffu;
            if (white > s.width * s.height / 2) return false;
        }
        return bright > 40 && dark > list.width * list.height / 2;
    });
}

bool inStrip(int x, int y) {
    for (const tables::Strip& s : tables::strips)
        if (x >= s.windowX && x < s.windowX + s.width && y >= s.windowY && y < s.windowY + s.height)
            return true;
    return false;
}

// Channels are compared as signed numbers, since an unsigned difference would wrap. For 0x102030
// and 0x112840 the differences are 16, 8 and 1, so the result is 16.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst = std::max(worst,
                         std::abs(static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff)));
    return worst;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool heard(const std::string& path, const std::string& probe, std::chrono::seconds deadline) {
    // A file that does not exist yet reads as an empty string, so the wait simply goes on. The
    // whole file is searched each time, because a probe may begin in bytes an earlier look already
    // saw.
    return eventually([&] { return readFile(path).find(probe) != std::string::npos; }, deadline);
}

std::string rawControl(const std::string& text) {
    // Past the end this gives 0, which fits none of the ranges below, so a sequence cut off at the
    // end does not match.
    auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = byte(i);
        const bool c0 = (b < 0x20 && b != '\n') || b == 0x7F;
        const bool c1 = b == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) < 0xA0;
        const bool turn = b == 0xE2 && ((byte(i + 1) == 0x80 && byte(i + 2) >= 0xAA && byte(i + 2) <= 0xAE) ||
                                        (byte(i + 1) == 0x81 && byte(i + 2) >= 0xA6 && byte(i + 2) <= 0xA9));
        // A continuation byte at the start or right after ASCII belongs to no character. In é (C3
        // A9) the A9 follows C3 and passes; a 9B after a letter is reported.
        const bool stray = b >= 0x80 && b < 0xC0 && (i == 0 || byte(i - 1) < 0x80);
        if (c0 || c1 || turn || stray)
            return "byte " + std::to_string(b) + " at " + std::to_string(i) + " of: " + text.substr(0, 300);
    }
    return {};
}

} // namespace e2e
