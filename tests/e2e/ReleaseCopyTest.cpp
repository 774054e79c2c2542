// The copy of a disk that both release scripts ship (release_disk of scripts/release-pieces.sh,
// which disk-release.sh and web-release.sh pack), run as they run it on a disk of every hostile
// kind, given through a symbolic link and from a path holding '@'. The copy holds disk.toml, the
// files it names and the other regular files, each as a plain file; everything else is left out
// with a line of its own that shows no raw control character; no byte of a file outside the disk
// reaches the copy; and the copy is a sound disk. The archive's name stays short for any title.
#include "tests/e2e/Musicdisk.h"
#include "tests/support/OggFiles.h"
#include "tests/support/Process.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace e2e {
namespace {

// Written into the files whose contents must stay out, both those outside the disk and the hidden
// ones in it, so one search per copied file shows a leak.
constexpr const char* marker = "SECRET-OUTSIDE-THE-DISK-5e1f";

// A status of -1 means the run did not end within its time limit.
struct Piece {
    int status;
    std::string out, err;
};

// A function of release-pieces.sh called as the release scripts call it, its stdout kept.
Piece releasePiece(const std::string& call, const std::vector<std::string>& args) {
    testsupport::TempDir dir;
    // The outer sh takes the output path as $0 and runs the rest with stdout sent there; exec
    // makes bash's status the one waited for. The inner bash has the source folder as $0, so args
    // become $1, $2 and so on. They arrive as arguments and are not parsed as shell text, whatever
    // characters they hold.
    std::vector<std::string> argv{"sh",
                                  "-c",
                                  "out=$0; exec \"$@\" >\"$out\"",
                                  dir.path("out"),
                                  "bash",
                                  "-c",
                                  ". \"$0/scripts/release-pieces.sh\" && " + call,
                                  GLASSWING_SOURCE_DIR};
    argv.insert(argv.end(), args.begin(), args.end());
    testsupport::ChildProcess run(argv, {});
    const std::optional<int> status = run.waitExit(60s);
    if (!status) run.kill();
    return {status.value_or(-1), readFile(dir.path("out")), run.stderrText()};
}

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Builds one disk with links, devices, a pipe, a socket and hidden files, copies it once, then
// checks the result from both sides: the exact set of names in the copy and the reasons given for
// what was left out.
TEST(ReleaseCopyTest, TheCopyHoldsWhatTheDiskIsAndNothingFromOutside) {
    testsupport::TempDir work;
    const fs::path outside = work.path("outside"), disk = work.path("a@b/disk"), given = work.path("given");
    writeText(outside / "secret.txt", marker);
    writeText(outside / "folder/secret.ogg", marker);
    const fs::path track = fs::path(GLASSWING_BUILD_DIR) / testsupport::builtInTracks()[0].file;
    fs::create_directories(disk / "music");
    fs::copy_file(track, disk / "track.ogg");
    fs::copy_file(track, disk / "music/inside.ogg");
    writeText(disk / "disk.toml", "title = \"Hostile\"\n[[tracks]]\nfile = \"track.ogg\"\ntitle = \"T\"\n"
                                  "[[tracks]]\nfile = \"linked/inside.ogg\"\ntitle = \"I\"\n");
    writeText(disk / "notes.txt", "the musician's notes");
    writeText(disk / ".git/objects/draft", std::string("a deleted draft ") + marker);
    writeText(disk / ".track.ogg.swp", marker);
    // These two links stay inside: a link is resolved from its own folder, so ../track.ogg in
    // music is the disk's track.ogg. The second track in disk.toml is reached through the first of
    // them.
    fs::create_directory_symlink("music", disk / "linked");
    fs::create_symlink("../track.ogg", disk / "music/again.ogg");
    fs::create_symlink(outside / "secret.txt", disk / "secret.txt");
    fs::create_symlink("../../outside/secret.txt", disk / "relative.txt");
    fs::create_symlink(std::string("../../outside/secret.txt"), disk / "esc\x1b]52;c;SGk=\x07.txt");
    fs::create_directory_symlink(outside / "folder", disk / "elsewhere");
    // Reading either device never ends, so a copy that followed these links would run into the
    // time limit.
    fs::create_symlink("/dev/zero", disk / "zero.ogg");
    fs::create_symlink("/dev/urandom", disk / "urandom.ogg");
    fs::create_symlink("nowhere", disk / "dangling.ogg");
    // Both lead back to the disk folder; a walk that kept following them would go round without
    // end.
    fs::create_directory_symlink(".", disk / "loop");
    fs::create_directory_symlink("..", disk / "music/up");
    // Opening a pipe for reading normally waits for a writer, and there is none here.
    ASSERT_EQ(mkfifo((disk / "fifo.ogg").c_str(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (disk / "sock").string();
    // The path must be shorter than sun_path: copy adds no terminator, and the zeroed address
    // supplies it.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_directory_symlink(disk, given);

    const fs::path copy = work.path("copy");
    const Piece run = releasePiece("release_disk \"$1\" \"$2\"", {given.string(), copy.string()});
    close(sock);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(rawControl(run.err), "");

    const std::set<std::string> kept = {"disk.toml", "track.ogg",         "notes.txt",
                                        "music",     "music/inside.ogg",  "music/again.ogg",
                                        "linked",    "linked/inside.ogg", "linked/again.ogg"};
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(copy)) {
        const std::string name = fs::relative(entry.path(), copy).string();
        found.insert(name);
        // symlink_status looks at the entry itself, so a link left in the copy fails here instead
        // of passing as the file it points to.
        const fs::file_type type = fs::symlink_status(entry.path()).type();
        EXPECT_TRUE(type == fs::file_type::regular || type == fs::file_type::directory) << name;
        if (type == fs::file_type::regular) {
            EXPECT_EQ(readFile(entry.path().string()).find(marker), std::string::npos) << name;
        }
    }
    EXPECT_EQ(found, kept);
    EXPECT_EQ(readFile((copy / "music/again.ogg").string()), readFile(track.string()));

    struct LeftOut {
        const char* name;
        const char* why;
    };
    // Names are as the message prints them, with control bytes spelled out. A link is judged by
    // where it leads: zero.ogg counts as leading out, not as an irregular file.
    const LeftOut leftOut[] = {
        {".git", "a hidden file or folder"},
        {".track.ogg.swp", "a hidden file or folder"},
        {"secret.txt", "a symbolic link that leads out of the disk"},
        {"relative.txt", "a symbolic link that leads out of the disk"},
        {"esc\\x1b]52;c;SGk=\\x07.txt", "a symbolic link that leads out of the disk"},
        {"elsewhere", "a symbolic link that leads out of the disk"},
        {"zero.ogg", "a symbolic link that leads out of the disk"},
        {"urandom.ogg", "a symbolic link that leads out of the disk"},
        {"dangling.ogg", "a symbolic link that leads nowhere"},
        {"loop", "a link to a folder that holds it"},
        {"music/up", "a link to a folder that holds it"},
        {"fifo.ogg", "not a regular file"},
        {"sock", "not a regular file"},
    };
    for (const LeftOut& l : leftOut)
        EXPECT_NE(run.err.find("left out " + std::string(l.name) + ": " + l.why), std::string::npos)
            << l.name << " in:\n"
            << run.err;

    testsupport::ChildProcess check({GLASSWING_BINARY, "--check", copy.string()}, {{"DISPLAY", ""}});
    EXPECT_EQ(check.waitExit(60s), std::optional<int>(0)) << check.stderrText();
}

TEST(ReleaseCopyTest, TheArchiveNameIsShortForAnyTitle) {
    const Piece bound = releasePiece("echo \"$release_name_length\"", {});
    // The limit comes from the script itself, so the cases follow it when it changes; stoul stops
    // at the newline that echo adds.
    const std::size_t most = std::stoul(bound.out);
    struct Case {
        std::string title, folder, name;
    };
    // Spaces become dashes. With most - 1 letters before " - x", a plain cut at the limit would
    // end in a dash, and the expected name has none. A title with nothing usable gives way to the
    // folder, and if that has nothing either, the name is disk.
    const Case cases[] = {
        {"Borrowed Tunes", "x", "Borrowed-Tunes"},
        {std::string(300, 'T'), "x", std::string(most, 'T')},
        {std::string(most - 1, 'T') + " - x", "x", std::string(most - 1, 'T')},
        {"\x1b[31m...", "my disk", "31m"},
        {"...", "my disk", "my-disk"},
        {"", "\xE2\x80\xAE", "disk"},
    };
    testsupport::TempDir work;
    for (const Case& c : cases) {
        const Piece run = releasePiece("release_name \"$1\" \"$2\"", {c.title, c.folder});
        EXPECT_EQ(run.out, c.name + "\n") << c.title;
        // Creating the folder shows that the file system takes the name with its suffix. The call
        // returns false for a folder already there, so the cases must give different names.
        EXPECT_TRUE(fs::create_directory(work.path(c.name + "-linux-x86_64"))) << c.title;
    }
}

} // namespace
} // namespace e2e
