// Fuzz target for the disk's manifest: the input is the text of a disk.toml, read and checked
// against an empty disk folder (so every path is looked up and found missing, or refused).
#include "disk/Manifest.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path made = std::filesystem::temp_directory_path() / "glasswing-disk-fuzz";
        std::filesystem::create_directories(made);
        return std::filesystem::canonical(made);
    }();
    disk::Disk disk;
    std::vector<disk::Problem> problems;
    disk::readManifest(std::string_view(reinterpret_cast<const char*>(data), size), folder, disk, problems);
    for (const disk::Problem& problem : problems) (void)disk::describe(problem);
    return 0;
}
