#include "disk/BuiltInDisk.h"

#include "disk/BuiltInManifest.h"
#include "disk/Manifest.h"

#include <vector>

namespace disk {

std::string_view builtInManifest() {
    return builtInManifestText;
}

Disk builtInDisk(const std::filesystem::path& folder) {
    Disk disk;
    std::vector<Problem> problems; // only missing track files: the text itself is checked by a test
    std::error_code error;
    const std::filesystem::path resolved =
        std::filesystem::weakly_canonical(std::filesystem::absolute(folder), error);
    readManifest(builtInManifestText, error ? folder : resolved, disk, problems);
    return disk;
}

} // namespace disk
