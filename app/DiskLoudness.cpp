/*
 * Prints a disk's loudness figures as lines of text. printLoudness gives a LoudnessBook the cache
 * folder and the disk, has it measure the tracks, and only then asks for the reports. figuresText
 * words a single track and the whole disk alike.
 */
#include "app/DiskLoudness.h"

#include "loudness/LoudnessBook.h"
#include "platform/Files.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace app {
namespace {

std::string figuresText(const loudness::Figures& figures, double gainDb) {
    char text[128];
    // Silence has no finite loudness, so the line says so in words and still gives the gain.
    if (!std::isfinite(figures.integratedLufs))
        std::snprintf(text, sizeof text, "silent, gain %+.1f dB", gainDb);
    else
        std::snprintf(text, sizeof text, "%.1f LUFS, true peak %+.1f dBTP, gain %+.1f dB",
                      figures.integratedLufs, figures.truePeakDb, gainDb);
    return text;
}

} // namespace

std::string currentLoudnessCacheFolder() {
    std::map<std::string, std::string> environment;
    // An unset variable stays out of the map, while one set to nothing enters it as an empty
    // string.
    for (const std::string& name : platform::cacheVariables())
        if (const char* value = std::getenv(name.c_str())) environment[name] = value;
    return platform::cacheFolder(environment);
}

void printLoudness(const disk::Disk& disk) {
    loudness::LoudnessBook book(currentLoudnessCacheFolder(), false);
    book.setDisk(disk);
    book.measureAll();
    for (const disk::Track& track : disk.tracks) {
        const loudness::LoudnessBook::Report report = book.reportFor(track.path.string());
        if (report.figures)
            std::printf("%s: %s\n", track.file.c_str(), figuresText(*report.figures, report.gainDb).c_str());
        else
            std::printf("%s: not measured: %s\n", track.file.c_str(), report.failure.c_str());
    }
    // The album line is left out when the book has no figures for the whole disk.
    if (disk.loudness == disk::LoudnessMode::Album)
        if (std::optional<loudness::Figures> album = book.albumFigures())
            std::printf("the disk as a whole: %s\n",
                        figuresText(*album, loudness::gainDb(*album, disk.targetLufs)).c_str());
    std::fflush(stdout);
}

} // namespace app
