// File services on Windows: the module's own file name for the executable, %APPDATA%\Glasswing
// for the program's own files (APPDATA names the user's roaming application data; the system sets
// it at log-on), and a temporary file
// that is written, flushed (FlushFileBuffers) and moved over the old one with MoveFileEx, which
// replaces an existing file in one step (a plain rename refuses to). Paths are narrow strings as
// the rest of the program has them (getenv, fstream), widened through std::filesystem. Positions
// go through _fseeki64 and _ftelli64: the C library's long, and its off_t, are 32 bits.
#include "platform/Files.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <windows.h>

namespace platform {
namespace {

std::string systemMessage(DWORD code) {
    char text[256] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                  0, text, sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.'))
        text[--length] = 0;
    return length > 0 ? text : "error " + std::to_string(code);
}

bool writeAndFlush(const std::wstring& path, const std::string& text) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
              written == text.size() && FlushFileBuffers(file);
    DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
    return ok;
}

// A path from a drive's root (C:\...) or a network share's (\\server\share...); libstdc++'s own
// test knows no network shares, where roaming profiles often lie.
bool fullPath(const std::string& path) {
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
        separator(path[2]))
        return true;
    return path.size() >= 3 && separator(path[0]) && separator(path[1]) && !separator(path[2]);
}

} // namespace

std::vector<std::string> configVariables() {
    return {"APPDATA"};
}

std::string configFolder(const std::map<std::string, std::string>& environment) {
    auto appData = environment.find("APPDATA");
    if (appData == environment.end() || !fullPath(appData->second)) return {};
    return (std::filesystem::path(appData->second) / ConfigFolderTable::windowsFolder).string();
}

std::string configFileInWords(const char* name) {
    return std::string("%APPDATA%\\") + ConfigFolderTable::windowsFolder + "\\" + name;
}

std::string executablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path).string();
        }
        path.resize(path.size() * 2);
    }
}

bool replaceFile(const std::string& path, const std::string& text, std::string& reason) {
    const std::filesystem::path target(path);
    const std::wstring temporary = target.wstring() + L".tmp" + std::to_wstring(GetCurrentProcessId());
    if (writeAndFlush(temporary, text) && MoveFileExW(temporary.c_str(), target.wstring().c_str(),
                                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    reason = systemMessage(GetLastError());
    DeleteFileW(temporary.c_str());
    return false;
}

// Windows has no FIFO in its file system (pipes live under \\.\pipe\, devices under \\.\): a
// plain open never waits for a writer, and the check after it refuses anything but a file.
std::FILE* openRegularFile(const char* path, std::string& reason) {
    std::FILE* file = _wfopen(std::filesystem::path(path).c_str(), L"rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return nullptr;
    }
    struct _stat64 status {};
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        reason = "not a regular file";
        std::fclose(file);
        return nullptr;
    }
    return file;
}

bool seekFile(std::FILE* file, std::int64_t offset, int whence) {
    return _fseeki64(file, offset, whence) == 0;
}

std::int64_t filePosition(std::FILE* file) {
    return _ftelli64(file);
}

// Windows gives no open that refuses links on the way, so the path is resolved just before the
// open: a swap in between those two steps is not caught here.
std::FILE* openResolvedFile(const char* path, std::string& reason) {
    std::error_code error;
    const std::filesystem::path asked = std::filesystem::absolute(path, error).lexically_normal();
    const std::filesystem::path real = error ? asked : std::filesystem::canonical(asked, error);
    if (!error && real != asked) {
        reason = "a symbolic link now stands on its way";
        return nullptr;
    }
    return openRegularFile(path, reason);
}

} // namespace platform
