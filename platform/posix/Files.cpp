// File services on Linux: /proc for the executable, the XDG configuration folder for the
// program's own files, and a temporary file that is written,
// fsync'd and renamed over the old one (rename replaces in one step on POSIX file systems), and
// tracks opened non-blocking and checked with fstat before any read (and, for a disk's resolved
// path, with the path the kernel gives the open descriptor); positions through fseeko and ftello,
// whose off_t is 64 bits.
#include "platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::vector<std::string> configVariables() {
    return {"XDG_CONFIG_HOME", "HOME"};
}

std::string configFolder(const std::map<std::string, std::string>& environment) {
    namespace fs = std::filesystem;
    auto config = environment.find("XDG_CONFIG_HOME");
    if (config != environment.end() && !config->second.empty() && config->second[0] == '/')
        return (fs::path(config->second) / ConfigFolderTable::linuxFolder).string();
    auto home = environment.find("HOME");
    if (home == environment.end() || home->second.empty()) return {};
    return (fs::path(home->second) / ConfigFolderTable::linuxDefaultConfigHome /
            ConfigFolderTable::linuxFolder)
        .string();
}

std::string configFileInWords(const char* name) {
    return std::string("$XDG_CONFIG_HOME/") + ConfigFolderTable::linuxFolder + "/" + name;
}

std::string executablePath() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.string();
}

bool replaceFile(const std::string& path, const std::string& text, std::string& reason) {
    std::string temporary = path + ".tmp" + std::to_string(getpid());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
}

namespace {

// The path the open descriptor `fd` reads, as the kernel tells it; where it does not (a system
// without /proc), what `path` resolves to now.
std::string openedPath(int fd, const char* path) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    if (error) real = std::filesystem::canonical(path, error);
    return error ? std::string() : real.string();
}

// Opened without waiting for a writer (a FIFO) or a device, and kept only if it is a regular file.
std::FILE* openRegular(const char* path, int flags, std::string& reason) {
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags);
    if (fd < 0) {
        reason = errno == ELOOP ? "it is now a symbolic link" : std::strerror(errno);
        return nullptr;
    }
    if ((flags & O_NOFOLLOW) != 0 &&
        openedPath(fd, path) != std::filesystem::absolute(path).lexically_normal().string()) {
        reason = "a symbolic link now stands on its way";
        ::close(fd);
        return nullptr;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        reason = "not a regular file";
        ::close(fd);
        return nullptr;
    }
    // Reads of a regular file never wait anyway; the flag goes so that stdio sees a plain file.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        ::close(fd);
    }
    return file;
}

} // namespace

std::FILE* openRegularFile(const char* path, std::string& reason) {
    return openRegular(path, 0, reason);
}

std::FILE* openResolvedFile(const char* path, std::string& reason) {
    return openRegular(path, O_NOFOLLOW, reason);
}

bool seekFile(std::FILE* file, std::int64_t offset, int whence) {
    return fseeko(file, static_cast<off_t>(offset), whence) == 0;
}

std::int64_t filePosition(std::FILE* file) {
    return static_cast<std::int64_t>(ftello(file));
}

} // namespace platform
