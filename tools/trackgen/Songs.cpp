/*
 * Answers everything about a piece from its style, looked up by an index from 0 to trackCount() -
 * 1.
 */
#include "tools/trackgen/Songs.h"

#include "tools/trackgen/Composer.h"
#include "tools/trackgen/Form.h"
#include "tools/trackgen/Style.h"

namespace trackgen {

int trackCount() {
    return styleCount();
}

std::string trackFileName(int index) {
    return std::string(style(index).name) + ".ogg";
}

double trackBarSeconds(int index) {
    return barSeconds(style(index));
}

// The form's last section is the ending, so its first bar's start is the length wanted.
double trackBodySeconds(int index) {
    std::vector<Section> form = formFor(style(index));
    return TempoMap(style(index), totalBars(form)).at(form.back().firstBar, 0);
}

Track composeTrack(int index) {
    return Track{trackFileName(index), perform(compose(style(index)))};
}

} // namespace trackgen
