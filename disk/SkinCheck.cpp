#include "disk/SkinCheck.h"

#include "disk/DiskPath.h"
#include "disk/SmallFile.h"
#include "platform/GifPicture.h"
#include "tables/DiskTable.h"
#include "tables/WindowTable.h"

namespace disk {
namespace {

std::string size(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string pictureProblem(const std::filesystem::path& folder, const std::string& name,
                           const tables::SkinPiece& piece) {
    std::filesystem::path path;
    std::string reason;
    if (!resolveInside(folder, name, path, reason)) return reason;
    if (std::string problem = regularFileProblem(path, name); !problem.empty()) return problem;
    std::string bytes;
    if (!readSmallFile(path, maxSkinPictureBytes, bytes, reason)) return "'" + name + "': " + reason;
    platform::Picture picture;
    if (!platform::decodeGif(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), picture))
        return "'" + name + "' is not a GIF picture that decodes";
    if (picture.width != piece.width || picture.height != piece.height)
        return "'" + name + "' is " + size(picture.width, picture.height) + "; that skin picture is " +
               size(piece.width, piece.height);
    return {};
}

} // namespace

std::string skinPictureName(const tables::SkinPiece& piece) {
    return std::to_string(piece.resourceId) + tables::skinPictureExtension;
}

std::vector<std::string> skinProblems(const std::filesystem::path& folder, std::string_view spelled,
                                      std::filesystem::path& resolved) {
    std::string reason;
    if (!resolveInside(folder, spelled, resolved, reason)) return {reason};
    if (std::string problem = folderProblem(resolved, spelled); !problem.empty()) return {problem};
    std::vector<std::string> problems;
    std::string prefix(spelled);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    for (const tables::SkinPiece& piece : tables::skinPieces) {
        const std::string name = prefix + "/" + skinPictureName(piece);
        if (std::string problem = pictureProblem(folder, name, piece); !problem.empty())
            problems.push_back(problem);
    }
    return problems;
}

} // namespace disk
