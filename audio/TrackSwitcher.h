// Track changes away from the user-interface thread.
//
// Stopping a track waits for the sound device to let its stream go, and opening one reads the
// file's headers (a chained stream is read through link by link: seconds for one of thousands of
// links): neither may hold the frames or the keys. The user-interface thread asks for changes
// here; a thread of the switcher's own carries them out on the player in the order asked, each
// switch as stop, open and with it the driver's first refill, exactly as direct calls would.
// A switch that a newer one overtakes is dropped if it has not begun, and called off if it is
// opening (the decoder's next read fails), so stepping through the list never waits for tracks
// already left behind. What each switch came to is handed back as an Outcome, picked up on the
// user-interface thread.
// The track to follow the one that plays is opened ahead here too (`prepareNext`), after the
// switch asked before it; a switch to the track that the player has reached by itself, without a
// gap, adds nothing but the stream's new name (TrackPlayer::takeJoined).
// At start-up the first track can be started early (`startEarly`), while the window and the
// canvas are still being set up: the switch the scene then asks for with the same track takes
// over that early one instead of opening the track again, so the sound is not held up by the
// picture and is never restarted.
// Thread rule: the user-interface thread calls every member function; the switcher's thread
// alone uses the player while it runs, and is started at the first request. Where the system has
// no threads (the browser) each request is carried out at once, on the caller's thread.
#pragma once

#include "audio/TrackPlayer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace audio {

class TrackSwitcher {
  public:
    struct Outcome {
        std::string path;
        std::string failure; // empty when the track plays
        std::int64_t lengthMicroseconds = 0;
        bool anyPlayable = true; // with a failure: whether any file of the library opens
        bool calledOff = false;  // a newer switch took its place; nothing to tell
    };

    explicit TrackSwitcher(TrackPlayer& player) : player(player) {}
    ~TrackSwitcher() { finish(); }
    TrackSwitcher(const TrackSwitcher&) = delete;
    TrackSwitcher& operator=(const TrackSwitcher&) = delete;

    // Stops the current track and opens `path`, its stream named `streamName`. `library` is every
    // track file, looked at only when `path` cannot be played.
    void switchTo(const std::string& path, const std::string& streamName,
                  const std::vector<std::string>& library);
    // The same switch, begun before anything else asks for one; the first switchTo after it with
    // the same path and stream name is this one (it adds nothing), any other goes on as usual.
    void startEarly(const std::string& path, const std::string& streamName,
                    const std::vector<std::string>& library);
    // Opens `path` ahead, its stream to be named `streamName`, to follow the track that plays.
    void prepareNext(const std::string& path, const std::string& streamName);
    // Mutes or unmutes at once when no switch waits to be carried out, else after what waits.
    void toggleMute();
    // The oldest outcome not yet taken; false when there is none.
    bool takeOutcome(Outcome& outcome);
    // Whether a switch has been asked for and not yet carried out.
    bool switchPending();
    // Waits until everything asked has been carried out (for tests).
    void waitUntilIdle();
    // Drops what waits, calls off an open under way and ends the thread; the player is then the
    // caller's again.
    void finish();

  private:
    enum class Kind { Switch, ToggleMute, Prepare, Rename };
    struct Command {
        Kind kind;
        std::string path, streamName;
        std::vector<std::string> library;
    };

    void post(Command command);
    bool switchWaits() const; // under mutex
    void run();
    Outcome carryOut(const Command& command);

    TrackPlayer& player;
    std::thread worker;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Command> commands; // under mutex
    std::deque<Outcome> outcomes; // under mutex
    bool running = false;         // a command is being carried out; under mutex
    Kind runningKind = Kind::Switch;
    bool quitting = false; // under mutex
    // An early switch not yet asked for again, with its path and stream name; under mutex.
    bool early = false;
    std::string earlyPath, earlyStreamName;
    std::atomic<bool> callOff{false};
};

} // namespace audio
