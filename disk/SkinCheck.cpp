/*
 * Checks a disk's skin folder and its font sheet. Both send their pictures through readPicture,
 * which resolves the path, loads the file up to a size limit and decodes the GIF. skinProblems
 * compares each picture's size with the one in tables::skinPieces and adds its pixels to a shared
 * KeyCount, which then decides between a refusal, a warning and nothing. fontSheetProblem hands
 * the decoded pixels to render::fontFromSheet. Findings go back as texts without a line, which the
 * caller adds.
 */
#include "disk/SkinCheck.h"

#include "disk/DiskPath.h"
#include "disk/SmallFile.h"
#include "font/FontSheet.h"
#include "platform/GifPicture.h"
#include "tables/DiskTable.h"
#include "tables/WindowTable.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace disk {
namespace {

std::string size(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// Takes 0xRRGGBB and shows it in decimal: 0xFF8000 becomes "255,128,0".
std::string rgb(std::uint32_t colour) {
    return std::to_string(colour >> 16 & 0xff) + "," + std::to_string(colour >> 8 & 0xff) + "," +
           std::to_string(colour & 0xff);
}

// The GIF `name` inside `folder`, decoded; empty when it is one, else what is wrong.
std::string readPicture(const std::filesystem::path& folder, const std::string& name,
                        platform::Picture& picture) {
    std::filesystem::path path;
    std::string reason;
    // The file is opened only after its path has resolved to a place inside the folder and to a
    // regular file.
    if (!resolveInside(folder, name, path, reason)) return reason;
    if (std::string problem = regularFileProblem(path, name); !problem.empty()) return problem;
    std::string bytes;
    if (!readSmallFile(path, maxSkinPictureBytes, bytes, reason)) return "'" + name + "': " + reason;
    if (!platform::decodeGif(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), picture))
        return "'" + name + "' is not a GIF picture that decodes";
    return {};
}

// How the skin's pixels stand to the key colour: how many are it, and how many lie a few steps
// off it, by colour.
struct KeyCount {
    long key = 0;
    long near = 0;
    std::map<std::uint32_t, long> nearColours;

    void count(const platform::Picture& picture) {
        for (std::uint32_t pixel : picture.argb) {
            // The alpha byte is dropped, so only red, green and blue are compared.
            const std::uint32_t colour = pixel & 0xffffff;
            if (colour == tables::keyColour) {
                ++key;
                continue;
            }
            // The distance is the largest difference in one channel, not the sum: from a key of
            // 255,0,255 a pixel of 250,3,255 differs by 5, 3 and 0 and so lies 5 steps off.
            int distance = 0;
            for (int shift : {16, 8, 0})
                distance = std::max(distance, std::abs(static_cast<int>(colour >> shift & 0xff) -
                                                       static_cast<int>(tables::keyColour >> shift & 0xff)));
            if (distance > tables::nearKeyColour.nearSteps) continue;
            ++near;
            ++nearColours[colour];
        }
    }
    // "N pixels within S steps of the key colour R,G,B but not on it, most of them R,G,B".
    std::string nearPixels() const {
        // Needs at least one near pixel: with an empty map this would be end(), which must not be
        // dereferenced. On a tie the lowest colour value wins, as the map is ordered.
        const auto commonest =
            std::max_element(nearColours.begin(), nearColours.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        return std::to_string(near) + " pixel" + (near == 1 ? "" : "s") + " within " +
               std::to_string(tables::nearKeyColour.nearSteps) + " steps of the key colour " +
               rgb(tables::keyColour) + " but not on it, most of them " + rgb(commonest->first);
    }
};

} // namespace

std::string skinPictureName(const tables::SkinPiece& piece) {
    return std::to_string(piece.resourceId) + tables::skinPictureExtension;
}

std::vector<std::string> skinProblems(const std::filesystem::path& folder, std::string_view spelled,
                                      std::filesystem::path& resolved, std::vector<std::string>& warnings) {
    std::string reason;
    if (!resolveInside(folder, spelled, resolved, reason)) return {reason};
    if (std::string problem = folderProblem(resolved, spelled); !problem.empty()) return {problem};
    std::vector<std::string> problems;
    // A last '/' is dropped so that "skin/" gives "skin/118.gif" and not "skin//118.gif". The
    // names stay relative to the disk's folder, and readPicture resolves each one against it.
    std::string prefix(spelled);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    // One count for the whole skin: a single key pixel in one of the pictures is enough.
    KeyCount keys;
    for (const tables::SkinPiece& piece : tables::skinPieces) {
        const std::string name = prefix + "/" + skinPictureName(piece);
        platform::Picture picture;
        std::string problem = readPicture(folder, name, picture);
        if (problem.empty() && (picture.width != piece.width || picture.height != piece.height))
            problem = "'" + name + "' is " + size(picture.width, picture.height) + "; that skin picture is " +
                      size(piece.width, piece.height);
        if (!problem.empty()) {
            problems.push_back(problem);
            continue;
        }
        keys.count(picture);
    }
    // The key colour is judged only when every picture was counted; otherwise its absence might
    // just mean that the picture holding it was left out.
    if (!problems.empty()) return problems;
    if (keys.key == 0)
        problems.push_back("no pixel of the skin is the key colour " + rgb(tables::keyColour) +
                           ", which the window leaves out: the window would be a square" +
                           (keys.near > 0 ? " (it has " + keys.nearPixels() + ": a tint moved it)" : ""));
    else if (keys.near >= tables::nearKeyColour.warnPixels)
        warnings.push_back("warning: the skin has " + keys.nearPixels() +
                           ": the window shows them as an opaque rim (a tint that moved the key colour?)");
    return problems;
}

std::string fontSheetProblem(const std::filesystem::path& folder, std::string_view spelled,
                             render::Font& font) {
    platform::Picture picture;
    const std::string name(spelled);
    // A sheet that cannot be loaded or decoded leaves `font` untouched.
    if (std::string problem = readPicture(folder, name, picture); !problem.empty()) return problem;
    std::string problem;
    // The text in `problem` continues the sentence that starts with the sheet's name.
    if (!render::fontFromSheet(picture.argb.data(), picture.width, picture.height, font, problem))
        return "the font sheet '" + name + "' " + problem;
    return {};
}

} // namespace disk
