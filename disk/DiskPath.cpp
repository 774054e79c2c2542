#include "disk/DiskPath.h"

#include <algorithm>

namespace disk {

namespace fs = std::filesystem;

namespace {

std::string quote(std::string_view text) {
    return "'" + std::string(text) + "'";
}

bool within(const fs::path& folder, const fs::path& resolved) {
    auto [end, _] = std::mismatch(folder.begin(), folder.end(), resolved.begin(), resolved.end());
    return end == folder.end();
}

} // namespace

fs::path utf8Path(std::string_view text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

bool resolveInside(const fs::path& folder, std::string_view relative, fs::path& resolved,
                   std::string& reason) {
    if (relative.empty()) {
        reason = "the path is empty";
        return false;
    }
    if (relative.find('\\') != std::string_view::npos) {
        reason =
            quote(relative) + " has a '\\'; write '/' between folders, so the disk plays on every system";
        return false;
    }
    const fs::path path = utf8Path(relative);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
        reason = quote(relative) + " is an absolute path; paths are relative to the disk's folder";
        return false;
    }
    if (std::find(path.begin(), path.end(), fs::path("..")) != path.end()) {
        reason = quote(relative) + " climbs out with \"..\"; paths stay inside the disk's folder";
        return false;
    }
    std::error_code error;
    resolved = fs::weakly_canonical(folder / path, error);
    if (error) {
        reason = quote(relative) + ": " + error.message();
        return false;
    }
    if (!within(folder, resolved)) {
        reason = quote(relative) + " leads out of the disk's folder through a symbolic link";
        return false;
    }
    return true;
}

std::string regularFileProblem(const fs::path& resolved, std::string_view spelled) {
    std::error_code error;
    const fs::file_status status = fs::status(resolved, error);
    if (status.type() == fs::file_type::not_found) return quote(spelled) + " does not exist";
    if (error) return quote(spelled) + ": " + error.message();
    if (fs::is_directory(status)) return quote(spelled) + " is a folder, not a file";
    if (!fs::is_regular_file(status)) return quote(spelled) + " is not a regular file";
    return {};
}

std::string folderProblem(const fs::path& resolved, std::string_view spelled) {
    std::error_code error;
    const fs::file_status status = fs::status(resolved, error);
    if (status.type() == fs::file_type::not_found) return quote(spelled) + " does not exist";
    if (error) return quote(spelled) + ": " + error.message();
    if (!fs::is_directory(status)) return quote(spelled) + " is not a folder";
    return {};
}

} // namespace disk
