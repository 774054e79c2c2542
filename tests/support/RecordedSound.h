// A show's sound that plays nothing, opens no file and starts no thread: it keeps what the show
// asked of it (the rows switched to, in order, the tracks to open ahead, and how often the mute was
// toggled), for tests of
// the show and of the input that need no player. RecordedShow is a show over the built-in disk's
// playlist with one; its track files need not exist.
// Thread rule: the test's thread.
#pragma once

#include "disk/BuiltInDisk.h"
#include "presentation/Playlist.h"
#include "presentation/Show.h"
#include "presentation/ShowSound.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

class RecordedSound final : public presentation::ShowSound {
  public:
    void switchTo(const std::string& path, const std::string&,
                  const std::vector<std::string>& library) override {
        const auto at = std::find(library.begin(), library.end(), path);
        rows.push_back(at == library.end() ? -1 : static_cast<int>(at - library.begin()));
    }
    void prepareNext(const std::string& path, const std::string&) override { prepared.push_back(path); }
    void toggleMute() override { ++muteToggles; }
    bool takeOutcome(Outcome&) override { return false; }
    bool trackHasEnded() override { return ended; }
    void setTrackEnded(bool isEnded) override { ended = isEnded; }

    // The row switched to last, or -1.
    int lastRow() const { return rows.empty() ? -1 : rows.back(); }

    std::vector<int> rows;             // each switch's row in the library it was given, -1 if not in it
    std::vector<std::string> prepared; // the paths asked to be opened ahead, in order
    int muteToggles = 0;
    bool ended = false;
};

class RecordedShow {
  public:
    RecordedShow() { show.playlist = presentation::playlistOf(disk::builtInDisk("tracks-need-not-exist")); }

    RecordedSound sound;
    presentation::Show show{sound};
};

} // namespace testsupport
