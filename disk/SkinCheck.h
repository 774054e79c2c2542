// A disk's own skin: a folder inside the disk with the six skin pictures, each named after the
// built-in picture it replaces (tables::skinPieces' resource ids, "118.gif"), a GIF of exactly
// that picture's size. Pixels of tables::keyColour are cut out of the window, as in the built-in
// skin: a skin without one is refused (the window would be a square), and many pixels a few
// steps off the key colour are warned of (a tint that moved the key colour: they would show as
// an opaque rim), with how many and their commonest colour (tables::nearKeyColour).
// A disk's own font: a font sheet (font/FontSheet.h), a GIF inside the disk.
#pragma once

#include "font/Font.h"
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
// `folder`: one text a picture, none when the skin is sound; what is likely not meant goes to
// `warnings`. `resolved` is the skin folder.
std::vector<std::string> skinProblems(const std::filesystem::path& folder, std::string_view spelled,
                                      std::filesystem::path& resolved, std::vector<std::string>& warnings);

// Reads the font sheet `spelled` of the disk in `folder` into `font`; empty when it is a font
// sheet, else what is wrong with it.
std::string fontSheetProblem(const std::filesystem::path& folder, std::string_view spelled,
                             render::Font& font);

} // namespace disk
