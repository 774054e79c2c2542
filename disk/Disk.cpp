/*
 * Turns a manifest problem into one printable line, its text escaped on the way, and joins a
 * track's description lines; a track with none gives an empty string.
 */
#include "disk/Disk.h"

#include "platform/ShownText.h"
#include "tables/DiskTable.h"

namespace disk {

std::string describe(const Problem& problem) {
    return std::string(tables::manifestName) + ":" + std::to_string(problem.line) + ": " +
           platform::shownText(problem.what);
}

std::string descriptionText(const Track& track) {
    std::string text;
    for (std::size_t i = 0; i < track.description.size(); ++i) {
        if (i > 0) text += '\n';
        text += track.description[i];
    }
    return text;
}

} // namespace disk
