/*
 * Decides which disk a run plays, reads it and, on request, checks it. prepareDisk is the path
 * taken at the start: chooseDisk picks a place, the manifest is read from it, and a check adds the
 * findings of trackProblems to the same list, so either source can decide the status. isDisk and
 * sayProblems also serve a disk dropped onto the window.
 */
#include "app/DiskStart.h"

#include "app/TrackFolder.h"
#include "audio/decoders/Decoder.h"
#include "disk/BuiltInDisk.h"
#include "disk/Manifest.h"
#include "platform/ShownText.h"
#include "tables/AudioTable.h"
#include "tables/DiskTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace app {
namespace fs = std::filesystem;

namespace {

// The error_code overload makes a missing or unreachable folder count as false instead of
// throwing.
bool holdsManifest(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / tables::manifestName, error);
}

// Decodes the whole track; a reason when it ends on damage.
std::string decodeProblem(audio::Decoder& decoder) {
    // The buffer holds samples while read is asked for frames, hence the factor: two channels need
    // 8192 values for 4096 frames.
    std::vector<std::int16_t> block(4096 * static_cast<std::size_t>(decoder.channels()));
    std::int64_t frames = 0;
    while (!decoder.finished()) {
        const long n = decoder.read(block.data(), 4096);
        frames += n;
        // Without this test, a decoder that gives nothing yet never finishes would keep the loop
        // running for ever.
        if (n == 0 && !decoder.finished())
            return "decodes to nothing after " + std::to_string(frames) + " frames";
    }
    if (decoder.error().empty()) return {};
    // Integer division gives whole seconds: damage after 100000 frames at a rate of 44100 is
    // reported after 2 s.
    return decoder.error() + " after " + std::to_string(frames / decoder.rate()) + " s";
}

// Only the bare file names are kept, so the folder passed in does not matter. The lookup needs
// these names before the real folder is known.
std::vector<std::string> builtInFileNames() {
    std::vector<std::string> names;
    for (const disk::Track& track : disk::builtInDisk(".").tracks)
        names.push_back(fs::path(track.file).filename().string());
    return names;
}

} // namespace

std::optional<fs::path> chooseDisk(const std::string& named, const fs::path& working,
                                   const fs::path& executableDir) {
    // A named disk is returned without a look at it, so a mistyped name is never replaced by a
    // disk found elsewhere.
    if (!named.empty()) return fs::path(named);
    for (const fs::path& folder :
         {working / DiskStartTable::diskFolder, executableDir / DiskStartTable::diskFolder})
        if (holdsManifest(folder)) return folder;
    return std::nullopt;
}

std::vector<disk::Problem> trackProblems(const disk::Disk& disk) {
    std::vector<disk::Problem> problems;
    for (const disk::Track& track : disk.tracks) {
        std::error_code missing;
        if (!fs::is_regular_file(track.path, missing)) continue; // the manifest's reading said so
        std::string reason;
        const audio::DecoderOptions options{tables::waveOutDefaults.sampleRate, nullptr, true};
        std::unique_ptr<audio::Decoder> decoder =
            audio::openDecoder(track.path.string().c_str(), options, reason);
        // A track adds at most one problem, for failing to open or for ending early. It carries
        // the track's manifest line, by which prepareDisk sorts.
        if (decoder == nullptr)
            problems.push_back({track.line, track.file + " cannot be played: " + reason});
        else if (decoder->checkedAtOpen())
            continue; // a module: read whole and checked by the open, its length known without playing
        else if (std::string damage = decodeProblem(*decoder); !damage.empty())
            problems.push_back({track.line, track.file + " ends early: " + damage});
    }
    return problems;
}

// A folder counts by what it holds, a file by its own name: a manifest saved under another name is
// not a disk.
bool isDisk(const fs::path& where) {
    std::error_code error;
    if (fs::is_directory(where, error)) return holdsManifest(where);
    return where.filename() == tables::manifestName && fs::is_regular_file(where, error);
}

void sayProblems(const std::vector<disk::Problem>& problems) {
    for (const disk::Problem& problem : problems)
        std::fprintf(stderr, "%s\n", disk::describe(problem).c_str());
}

disk::Disk findBuiltInDisk() {
    std::error_code error;
    // Resolved as a disk's folder is: the player opens only paths with no link on their way.
    const fs::path folder = fs::absolute(findTrackFolder(builtInFileNames()), error).parent_path();
    return disk::builtInDisk(fs::weakly_canonical(folder, error));
}

int prepareDisk(const std::string& named, bool check, disk::Disk& disk, bool& builtIn) {
    const std::optional<fs::path> chosen =
        chooseDisk(named, fs::current_path(), currentTrackFolderContext().executableDir);
    // Set before the first return, so the caller can rely on it whatever the status is.
    builtIn = !chosen.has_value();
    std::vector<disk::Problem> problems;
    if (builtIn) {
        // Without a check the built-in disk is not read here, and `disk` stays as the caller
        // passed it.
        if (!check) return -1;
        const fs::path folder = findBuiltInDisk().folder;
        // The check puts the built-in manifest through a reader that fills the same problem list,
        // so it is judged like a disk from outside.
        disk::readManifest(disk::builtInManifest(), folder, disk, problems);
    } else {
        disk::readDisk(*chosen, disk, problems);
    }
    if (check) {
        const std::vector<disk::Problem> more = trackProblems(disk);
        problems.insert(problems.end(), more.begin(), more.end());
        std::stable_sort(problems.begin(), problems.end(),
                         [](const disk::Problem& a, const disk::Problem& b) { return a.line < b.line; });
    }
    sayProblems(problems);
    sayProblems(disk.warnings);
    if (!problems.empty()) return DiskStartTable::statusProblems;
    if (!check) return -1;
    std::printf("%s: a sound disk of %zu track%s\n", platform::shownText(disk.folder.string()).c_str(),
                disk.tracks.size(), disk.tracks.size() == 1 ? "" : "s");
    return DiskStartTable::statusSound;
}

} // namespace app
