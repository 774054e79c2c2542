/*
 * Uses one index for both the style list and the track table, so the two must keep the same order.
 */
#include "tools/trackgen/Songs.h"

#include "tables/Tracks.h"

#include "tools/trackgen/Composer.h"
#include "tools/trackgen/Style.h"

namespace trackgen {

int trackCount() {
    return styleCount();
}

std::string trackFileName(int index) {
    // Without a slash, npos + 1 wraps to 0 and keeps the whole name.
    std::string path = tables::trackRows[index].file;
    return path.substr(path.find('/') + 1);
}

double trackBarSeconds(int index) {
    return barSeconds(style(index));
}

Track composeTrack(int index) {
    return Track{trackFileName(index), perform(compose(style(index)))};
}

} // namespace trackgen
