/*
 * Queues requests from the user-interface thread and carries them out one by one on a worker
 * thread, which post starts when needed. The mutex guards the queue, the outcomes and the note of
 * what is running, but is released while the player works, so new requests can come in meanwhile.
 * callOff reaches into a running open to end it. One condition variable, changed, serves both the
 * worker waiting for commands and waitUntilIdle.
 */
#include "audio/TrackSwitcher.h"

#include "platform/MainLoop.h"
#include "platform/WaveDevice.h"

#include <algorithm>

namespace audio {

bool TrackSwitcher::switchWaits() const {
    return (running && runningKind == Kind::Switch) ||
           std::any_of(commands.begin(), commands.end(),
                       [](const Command& c) { return c.kind == Kind::Switch; });
}

void TrackSwitcher::switchTo(const std::string& path, const std::string& streamName,
                             const std::vector<std::string>& library) {
    bool joined = false;
    {
        std::lock_guard lock(mutex);
        const bool takenOver = early && path == earlyPath && streamName == earlyStreamName;
        // The early switch is good for one request: whichever switch comes next uses it up,
        // matching or not.
        early = false;
        if (takenOver) return;
        // The player is asked about a joined track only when no switch waits, since that switch
        // would still stop whatever plays now.
        joined = !switchWaits() && player.takeJoined(path);
        if (!joined) {
            // An older switch is pointless now, and so is a track opened ahead to follow a track
            // that will not play.
            std::erase_if(commands,
                          [](const Command& c) { return c.kind == Kind::Switch || c.kind == Kind::Prepare; });
            // Set under the mutex, so it hits the command seen running here and not the one after
            // it.
            if (running && (runningKind == Kind::Switch || runningKind == Kind::Prepare)) callOff = true;
        }
    }
    post(Command{joined ? Kind::Rename : Kind::Switch, path, streamName, library});
}

void TrackSwitcher::prepareNext(const std::string& path, const std::string& streamName) {
    {
        // Only older prepares are dropped; a queued switch stays and runs before this one.
        std::lock_guard lock(mutex);
        std::erase_if(commands, [](const Command& c) { return c.kind == Kind::Prepare; });
        if (running && runningKind == Kind::Prepare) callOff = true;
    }
    post(Command{Kind::Prepare, path, streamName, {}});
}

void TrackSwitcher::startEarly(const std::string& path, const std::string& streamName,
                               const std::vector<std::string>& library) {
    switchTo(path, streamName, library);
    std::lock_guard lock(mutex);
    // Set after switchTo, which clears early itself.
    early = true;
    earlyPath = path, earlyStreamName = streamName;
}

void TrackSwitcher::toggleMute() {
    bool idle = false;
    {
        std::lock_guard lock(mutex);
        // A mute toggle still queued or running also sends this one to the queue, so that toggles
        // keep their order.
        idle = !switchWaits() && !(running && runningKind == Kind::ToggleMute) &&
               std::none_of(commands.begin(), commands.end(),
                            [](const Command& c) { return c.kind == Kind::ToggleMute; });
    }
    // No switch can start meanwhile: only this thread asks for them. A track being opened ahead
    // does not touch what the mute does.
    if (idle)
        player.toggleMute(); // at once: a pause is heard within a period, as a direct call would be
    else
        post(Command{Kind::ToggleMute, {}, {}, {}});
}

void TrackSwitcher::post(Command command) {
    if (!platform::threadsAvailable()) { // carried out at once, on the caller's thread
        Outcome outcome = carryOut(command);
        std::lock_guard lock(mutex);
        if (command.kind == Kind::Switch) outcomes.push_back(std::move(outcome));
        return;
    }
    std::lock_guard lock(mutex);
    // After finish the worker is no longer joinable, so a later request clears quitting and starts
    // a new one.
    if (!worker.joinable()) {
        quitting = false;
        worker = std::thread(&TrackSwitcher::run, this);
    }
    commands.push_back(std::move(command));
    changed.notify_all();
}

bool TrackSwitcher::takeOutcome(Outcome& outcome) {
    std::lock_guard lock(mutex);
    if (outcomes.empty()) return false;
    outcome = std::move(outcomes.front());
    outcomes.pop_front();
    return true;
}

bool TrackSwitcher::switchPending() {
    std::lock_guard lock(mutex);
    return switchWaits();
}

void TrackSwitcher::waitUntilIdle() {
    std::unique_lock lock(mutex);
    // An empty queue is not enough: run takes a command off before carrying it out.
    changed.wait(lock, [&] { return commands.empty() && !running; });
}

void TrackSwitcher::finish() {
    {
        std::lock_guard lock(mutex);
        commands.clear();
        quitting = true;
        callOff = true;
        changed.notify_all();
    }
    // Joined without the mutex, which the worker needs to hand in its last outcome; the outcomes
    // are cleared only afterwards for the same reason.
    if (worker.joinable()) worker.join();
    std::lock_guard lock(mutex);
    outcomes.clear();
    early = false;
}

void TrackSwitcher::run() {
    for (;;) {
        Command command;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return quitting || !commands.empty(); });
            if (quitting) return;
            command = std::move(commands.front());
            commands.pop_front();
            running = true;
            runningKind = command.kind;
            // Cleared in the same locked step that marks the command running, so an old call-off
            // cannot end this command and a new one is not lost.
            callOff = false;
        }
        Outcome outcome = carryOut(command);
        std::lock_guard lock(mutex);
        if (command.kind == Kind::Switch) outcomes.push_back(std::move(outcome));
        running = false;
        changed.notify_all();
    }
}

TrackSwitcher::Outcome TrackSwitcher::carryOut(const Command& command) {
    Outcome outcome;
    switch (command.kind) {
    case Kind::ToggleMute:
        player.toggleMute();
        return outcome;
    case Kind::Prepare:
        player.prepareNext(command.path, command.streamName, &callOff);
        return outcome;
    case Kind::Rename:
        platform::nameAudioStream(command.streamName.c_str());
        return outcome;
    case Kind::Switch:
        break;
    }
    // The stop comes first because openTrack replaces the decoder, which the refill thread may use
    // until stopTrack returns.
    player.stopTrack();
    platform::nameAudioStream(command.streamName.c_str());
    player.openTrack(command.path.c_str(), &callOff);
    outcome.path = command.path;
    outcome.failure = player.openFailure;
    outcome.lengthMicroseconds = player.lengthMicroseconds;
    // A call-off that came too late to make the open fail does not count: the track plays and is
    // reported as playing.
    outcome.calledOff = !outcome.failure.empty() && callOff;
    if (!outcome.failure.empty() && !outcome.calledOff)
        outcome.anyPlayable =
            std::any_of(command.library.begin(), command.library.end(),
                        [](const std::string& file) { return TrackPlayer::canOpen(file.c_str()); });
    return outcome;
}

} // namespace audio
