// Paths a manifest names, kept inside the disk's folder: a path is relative, written with '/'
// (so that a disk made on one system plays on the other), never climbs with "..", and resolves,
// symbolic links followed, to a place inside the folder. Nothing outside the folder is ever
// looked at on a manifest's word beyond finding out that a link leads there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace disk {

// The manifest's UTF-8 text as a path of this system.
std::filesystem::path utf8Path(std::string_view text);

// `relative` resolved against `folder` (itself resolved), symbolic links followed. False with
// the reason, and `resolved` left as it was, when the path is empty, absolute, uses '\', climbs
// out with "..", names a file Windows cannot open (a device name such as "nul.ogg", a last '.'
// or space, a control character or one of <>:"|?*, in any of its parts: the disk ships for
// Windows too), or leads out of the folder.
bool resolveInside(const std::filesystem::path& folder, std::string_view relative,
                   std::filesystem::path& resolved, std::string& reason);

// Why `resolved` is no regular file (it does not exist, or is a folder or a device), or empty.
std::string regularFileProblem(const std::filesystem::path& resolved, std::string_view spelled);
// Why `resolved` is no folder, or empty.
std::string folderProblem(const std::filesystem::path& resolved, std::string_view spelled);

} // namespace disk
