// A disk's own skin: a folder inside the disk with the six skin pictures, each named after the
// built-in picture it replaces (tables::skinPieces' resource ids, "118.gif"), a GIF of exactly
// that picture's size. Pixels of tables::keyColour are cut out of the window, as in the built-in
// skin.
#pragma once

#include "platform/GifPicture.h"
#include "tables/WindowTable.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace disk {

// A GIF of the largest side, uncompressed, is about 16 MiB; nothing larger is a skin picture.
inline constexpr std::size_t maxSkinPictureBytes =
    std::size_t{platform::maxPictureSide} * platform::maxPictureSide;

// The file name of the picture that replaces `piece` in a skin folder ("118.gif").
std::string skinPictureName(const tables::SkinPiece& piece);

// What is wrong with the skin folder `spelled` (as the manifest names it) of the disk in
// `folder`: one text a picture, none when the skin is sound. `resolved` is the skin folder.
std::vector<std::string> skinProblems(const std::filesystem::path& folder, std::string_view spelled,
                                      std::filesystem::path& resolved);

} // namespace disk
