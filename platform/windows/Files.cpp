// File services on Windows: the module's own file name for the executable, and a temporary file
// that is written, flushed (FlushFileBuffers) and moved over the old one with MoveFileEx, which
// replaces an existing file in one step (a plain rename refuses to). Paths are narrow strings as
// the rest of the program has them (getenv, fstream), widened through std::filesystem.
#include "platform/Files.h"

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

} // namespace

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

} // namespace platform
