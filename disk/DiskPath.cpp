/*
 * Turns a path as a manifest spells it into a resolved one under the disk's folder, or a sentence
 * saying why not. resolveInside judges the spelling first and touches the file system last, since
 * only resolving shows where a symbolic link leads. Whether the target exists and is of the right
 * kind is left to the two functions at the end, which take the resolved path and quote the spelled
 * one.
 */
#include "disk/DiskPath.h"

#include <algorithm>
#include <cctype>

namespace disk {

namespace fs = std::filesystem;

namespace {

std::string quote(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Compares whole path components, so /disks/ab is not within /disks/a. It looks at names only:
// `folder` must already be resolved and have no trailing slash, whose empty last component would
// match nothing.
bool within(const fs::path& folder, const fs::path& resolved) {
    auto [end, _] = std::mismatch(folder.begin(), folder.end(), resolved.begin(), resolved.end());
    return end == folder.end();
}

// Whether Windows keeps `name` for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9), in
// any case and with any extension ("nul.ogg", "Con.tar.gz"), spaces before the extension too.
bool windowsDeviceName(std::string_view name) {
    std::string base(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    // COM10 is too long and COM0 falls below '1', so both are ordinary names.
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' &&
           base[3] <= '9';
}

// Why Windows cannot open the file or folder `name` (one part of a path), or empty.
std::string windowsPartProblem(std::string_view name) {
    if (windowsDeviceName(name)) return "Windows keeps the name '" + std::string(name) + "' for a device";
    // back() needs a name that is not empty; the caller skips empty parts.
    if (name.back() == '.' || name.back() == ' ')
        return "Windows drops a name's last '" + std::string(1, name.back()) + "' ('" + std::string(name) +
               "')";
    // Without the unsigned cast, UTF-8 bytes above 0x7F could be negative and pass for control
    // characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
            return "Windows allows no " +
                   (static_cast<unsigned char>(c) < 0x20 ? std::string("control character")
                                                         : "'" + std::string(1, c) + "'") +
                   " in a name";
    return {};
}

} // namespace

fs::path utf8Path(std::string_view text) {
    // Characters of type char8_t make the path read the bytes as UTF-8 on every system, not in
    // Windows' code page.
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
    // On Windows "C:x" and "/x" are not absolute, yet joining either to the folder would discard
    // some or all of it.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
        reason = quote(relative) + " is an absolute path; paths are relative to the disk's folder";
        return false;
    }
    // Even "a/../b", which would stay inside, is refused.
    if (std::find(path.begin(), path.end(), fs::path("..")) != path.end()) {
        reason = quote(relative) + " climbs out with \"..\"; paths stay inside the disk's folder";
        return false;
    }
    // "a//b" and a trailing '/' give empty parts, which are skipped, as is ".", whose last dot
    // would otherwise be refused.
    for (std::size_t begin = 0; begin <= relative.size();) {
        const std::size_t end = std::min(relative.find('/', begin), relative.size());
        if (end > begin && relative.substr(begin, end - begin) != ".")
            if (std::string why = windowsPartProblem(relative.substr(begin, end - begin)); !why.empty()) {
                reason = quote(relative) + ": " + why + ", so the disk would not play there";
                return false;
            }
        begin = end + 1;
    }
    // Nothing is resolved for a path that leads out: no caller may open what lies outside.
    std::error_code error;
    // The weak form accepts a path whose end does not exist, so a missing file passes here and is
    // reported by regularFileProblem.
    const fs::path found = fs::weakly_canonical(folder / path, error);
    if (error) {
        reason = quote(relative) + ": " + error.message();
        return false;
    }
    if (!within(folder, found)) {
        reason = quote(relative) + " leads out of the disk's folder through a symbolic link";
        return false;
    }
    // Written only on success; after a refusal the caller's `resolved` is unchanged.
    resolved = found;
    return true;
}

std::string regularFileProblem(const fs::path& resolved, std::string_view spelled) {
    std::error_code error;
    const fs::file_status status = fs::status(resolved, error);
    // Tested before `error`, which a missing file may set as well.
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
