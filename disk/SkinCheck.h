// A disk's own skin: a folder inside the disk with the six skin pictures, each named after the
// built-in picture it replaces (tables::skinPieces' resource ids, "118.gif"), a GIF of exactly
// that picture's size. Pixels of tables::keyColour are cut out of the window, as in the built-in
// skin.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace disk {

// What is wrong with the skin folder `spelled` (as the manifest names it) of the disk in
// `folder`: one text a picture, none when the skin is sound. `resolved` is the skin folder.
std::vector<std::string> skinProblems(const std::filesystem::path& folder, std::string_view spelled,
                                      std::filesystem::path& resolved);

} // namespace disk
