// Dropping a disk onto the window: its folder or its disk.toml is read and checked as at start
// (DiskStart.h). A sound disk takes the place of the one that plays: the playlist, the texts, the
// scroller, the skin, the window's title and what the media controls are told, and its first
// track plays (the one that played stops as at any switch). A disk with problems says each on
// stderr as "disk.toml:LINE: what is wrong", shows them in a box nobody waits for (unless one is
// up already: see MessageBox.h), and the disk that plays goes on. Anything else dropped (a file that is not a
// disk.toml, a folder without one) is said in one line and changes nothing. Thread rule: user-interface
// thread only.
#include "app/AppWindow.h"
#include "app/DiskStart.h"
#include "disk/Manifest.h"
#include "platform/MessageBox.h"
#include "platform/Report.h"
#include "presentation/Show.h"
#include "tables/DiskTable.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace app {

namespace {

struct DiskSwitchTable {
    static constexpr const char* boxCaption = "Disk not opened";
    // The box lists the problems up to this many characters; stderr has every one.
    static constexpr std::size_t boxCharacters = 900;
};

void refuseDisk(const std::string& dropped, const std::vector<disk::Problem>& problems) {
    sayProblems(problems);
    platform::report("APP", "the disk %s was not opened: %zu problem%s; the disk that plays goes on",
                     dropped.c_str(), problems.size(), problems.size() == 1 ? "" : "s");
    std::string text = "The disk " + dropped + " was not opened; the disk that plays goes on.\n";
    for (const disk::Problem& problem : problems) {
        const std::string line = disk::describe(problem) + "\n";
        if (text.size() + line.size() > DiskSwitchTable::boxCharacters) {
            text += "...\n";
            break;
        }
        text += line;
    }
    platform::messageBox(DiskSwitchTable::boxCaption, text.c_str());
}

} // namespace

void AppWindow::switchDisk(const std::string& dropped) {
    // The window system names the file in UTF-8, whatever the system's own encoding of paths.
    const std::filesystem::path where(std::u8string(dropped.begin(), dropped.end()));
    if (!isDisk(where)) {
        platform::report("APP", "%s is not a disk: drop a disk's folder or its %s onto the window",
                         dropped.c_str(), tables::manifestName);
        return;
    }
    disk::Disk next;
    std::vector<disk::Problem> problems;
    if (!disk::readDisk(where, next, problems)) {
        refuseDisk(dropped, problems);
        return;
    }
    disk = std::move(next);
    builtInDisk = false;
    title = disk.title;
    hwnd->setTitle(title.c_str());
    skin.wearSkin(hwnd, disk.skin);
    // Unpaused, it also ends a stop the media controls asked for (MediaControl.h).
    presentation::changeDisk(show, disk);
}

} // namespace app
