/*
 * Offers the program on the D-Bus session bus as an MPRIS player, so that desktop controls can
 * show its track and drive it. `claim` connects and takes the bus name; `start` then registers the
 * object and launches the thread of `Bus::run`, or `raiseHolder` calls on the instance that
 * already has the name. `publish` and `publishPosition` store new values and, where listeners must
 * be told, set a flag and wake that thread, which sends the signals. Commands travel the other way
 * through Window::postMediaAction, except volume, which goes straight to the stream.
 */
#include "platform/MediaService.h"

#include "platform/WaveDevice.h"
#include "platform/Window.h"
#include "platform/linux/SessionBusProbe.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <poll.h>
#include <sdbus-c++/sdbus-c++.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

struct MprisTable {
    static constexpr const char* prefix = "org.mpris.MediaPlayer2.";
    static constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* root = "org.mpris.MediaPlayer2";
    static constexpr const char* player = "org.mpris.MediaPlayer2.Player";
    static constexpr const char* trackPath = "/org/glasswing/track/";
    static constexpr const char* busDaemon = "org.freedesktop.DBus";
    static constexpr const char* busDaemonPath = "/org/freedesktop/DBus";
    // An address no D-Bus library can connect to and none will replace by launching a daemon.
    static constexpr const char* noBus = "disabled:";
    // The list wraps past either end; it is never shuffled; it plays at its own speed only.
    static constexpr const char* loopStatus = "Playlist";
    static constexpr double rate = 1.0;
    // How long the bus may take to answer at start-up, and any call of ours.
    static constexpr std::chrono::milliseconds answerWait{1000};
    // A second: any bus deadline further off is waited for in steps.
    static constexpr std::int64_t longestWaitMs = 1000;
};

constexpr const char* offNote = "MPRIS is off (the media keys still work in the window)";

// Playing leaves the switch for the final return, so a value outside the enumeration would also
// read as "Playing".
const char* playbackName(Playback playback) {
    switch (playback) {
    case Playback::Paused:
        return "Paused";
    case Playback::Stopped:
        return "Stopped";
    case Playback::Playing:
        break;
    }
    return "Playing";
}

// Asks the bus daemon itself. A failed call throws sdbus::Error, which the outer handler in
// `claim` turns into a reason.
bool nameHasOwner(sdbus::IConnection& connection, const std::string& name) {
    auto daemon = sdbus::createProxy(connection, MprisTable::busDaemon, MprisTable::busDaemonPath);
    bool owned = false;
    daemon->callMethod("NameHasOwner")
        .onInterface(MprisTable::busDaemon)
        .withArguments(name)
        .storeResultsTo(owned);
    return owned;
}

} // namespace

// Everything that lives as long as the connection. A non-empty `holder` marks a connection kept
// just for `raiseHolder`: `start` refuses it and no thread is launched. The flags and the position
// are atomics because other threads set them while the bus thread reads; the status has strings
// and needs the lock.
struct MediaService::Bus {
    std::unique_ptr<sdbus::IConnection> connection;
    std::unique_ptr<sdbus::IObject> object;
    std::string holder; // the player's name, when another instance holds it
    MediaIdentity identity;
    std::thread thread;
    int wakeFd = -1;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> changed{false};
    std::atomic<bool> volumeChanged{false};
    std::atomic<bool> seeked{false};
    std::atomic<std::int64_t> position{0};
    std::mutex statusLock; // guards status: written by the UI thread, read by the bus thread
    MediaStatus status;

    // Returns a copy, so that the lock is released before the caller builds a reply from it.
    MediaStatus current() {
        std::lock_guard<std::mutex> hold(statusLock);
        return status;
    }

    // Track 3 gets the id "/org/glasswing/track/3". The artist is sent as a list of one, as MPRIS
    // defines that field as a list; an empty artist or art address is left out instead of being
    // sent blank.
    std::map<std::string, sdbus::Variant> metadata() {
        MediaStatus s = current();
        std::map<std::string, sdbus::Variant> data;
        data["mpris:trackid"] =
            sdbus::Variant(sdbus::ObjectPath(MprisTable::trackPath + std::to_string(s.track)));
        data["mpris:length"] = sdbus::Variant(static_cast<std::int64_t>(s.lengthMicroseconds));
        data["xesam:title"] = sdbus::Variant(s.title);
        data["xesam:album"] = sdbus::Variant(s.album);
        if (!s.artist.empty()) data["xesam:artist"] = sdbus::Variant(std::vector<std::string>{s.artist});
        if (!identity.artUrl.empty()) data["mpris:artUrl"] = sdbus::Variant(identity.artUrl);
        return data;
    }

    // These handlers run on the bus thread, from inside processPendingRequest, so the actions are
    // posted to the window instead of being carried out here.
    void registerRoot() {
        const char* in = MprisTable::root;
        object->registerMethod("Raise").onInterface(in).implementedAs(
            [] { Window::postMediaAction(MediaAction::Raise); });
        object->registerMethod("Quit").onInterface(in).implementedAs(
            [] { Window::postMediaAction(MediaAction::Quit); });
        object->registerProperty("CanQuit").onInterface(in).withGetter([] { return true; });
        object->registerProperty("CanRaise").onInterface(in).withGetter([] { return true; });
        object->registerProperty("HasTrackList").onInterface(in).withGetter([] { return false; });
        object->registerProperty("Identity").onInterface(in).withGetter([this] { return identity.identity; });
        object->registerProperty("DesktopEntry").onInterface(in).withGetter([this] {
            return identity.desktopEntry;
        });
        object->registerProperty("SupportedUriSchemes").onInterface(in).withGetter([] {
            return std::vector<std::string>{};
        });
        object->registerProperty("SupportedMimeTypes").onInterface(in).withGetter([] {
            return std::vector<std::string>{};
        });
    }

    void registerPlayerMethods() {
        const char* in = MprisTable::player;
        // Maps each MPRIS method without arguments to the action it posts; a new command of that
        // kind needs just a row here.
        const std::pair<const char*, MediaAction> methods[] = {
            {"Next", MediaAction::Next},           {"Previous", MediaAction::Previous},
            {"Play", MediaAction::Play},           {"Pause", MediaAction::Pause},
            {"PlayPause", MediaAction::PlayPause}, {"Stop", MediaAction::Stop}};
        // The init-capture copies the action into the handler, which is called long after the
        // loop's variables are gone.
        for (const auto& [name, action] : methods)
            object->registerMethod(name).onInterface(in).implementedAs(
                [action = action] { Window::postMediaAction(action); });
        // Seek, SetPosition and OpenUri are part of the interface, so they are answered, but they
        // do nothing; this agrees with CanSeek being false and the empty scheme list.
        object->registerMethod("Seek").onInterface(in).implementedAs([](std::int64_t) {});
        object->registerMethod("SetPosition")
            .onInterface(in)
            .implementedAs([](sdbus::ObjectPath, std::int64_t) {});
        object->registerMethod("OpenUri").onInterface(in).implementedAs([](std::string) {});
        object->registerSignal("Seeked").onInterface(in).withParameters<std::int64_t>("Position");
    }

    void registerPlayerProperties() {
        const char* in = MprisTable::player;
        object->registerProperty("PlaybackStatus").onInterface(in).withGetter([this] {
            return std::string(playbackName(current().playback));
        });
        object->registerProperty("Metadata").onInterface(in).withGetter([this] { return metadata(); });
        object->registerProperty("Position").onInterface(in).withGetter([this] { return position.load(); });
        // Reads and writes the stream's volume directly on the bus thread. The Volume signal is
        // not sent from the setter: it follows from the watcher that `start` installs.
        object->registerProperty("Volume")
            .onInterface(in)
            .withGetter([] { return streamVolume(); })
            .withSetter([](const double& volume) { setStreamVolume(volume); });
        // Here, as for LoopStatus and Shuffle, a write is accepted and ignored, and the next read
        // returns the fixed value again.
        object->registerProperty("Rate")
            .onInterface(in)
            .withGetter([] { return MprisTable::rate; })
            .withSetter([](const double&) {});
        for (const char* limit : {"MinimumRate", "MaximumRate"})
            object->registerProperty(limit).onInterface(in).withGetter([] { return MprisTable::rate; });
        object->registerProperty("LoopStatus")
            .onInterface(in)
            .withGetter([] { return std::string(MprisTable::loopStatus); })
            .withSetter([](const std::string&) {});
        object->registerProperty("Shuffle")
            .onInterface(in)
            .withGetter([] { return false; })
            .withSetter([](const bool&) {});
        for (const char* can : {"CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanControl"})
            object->registerProperty(can).onInterface(in).withGetter([] { return true; });
        object->registerProperty("CanSeek").onInterface(in).withGetter([] { return false; });
    }

    // What the UI thread and the sound output asked to be said since the last pass.
    void emitChanges() {
        const char* in = MprisTable::player;
        // Each flag is cleared before its signal is built, so a change that arrives meanwhile sets
        // it again and gets another pass. Several changes between two passes merge into one signal
        // carrying the latest values.
        if (changed.exchange(false)) object->emitPropertiesChangedSignal(in, {"PlaybackStatus", "Metadata"});
        if (volumeChanged.exchange(false)) object->emitPropertiesChangedSignal(in, {"Volume"});
        if (seeked.exchange(false))
            object->emitSignal("Seeked").onInterface(in).withArguments(position.load());
    }

    void run() {
        while (!stopRequested) {
            sdbus::IConnection::PollData wait{};
            try {
                // Drained before the wait: messages the library has already read into its own
                // queue would not make the descriptor readable, and poll could sleep on them.
                while (connection->processPendingRequest()) {
                }
                emitChanges();
                // Asked after the signals are emitted, since unsent output changes the events and
                // the deadline to wait for.
                wait = connection->getEventLoopPollData();
            } catch (const sdbus::Error&) {
                // Only the connection itself throws here (a failing call is answered with a D-Bus
                // error by the library): the bus went away, and the musicdisk goes on without it.
                return;
            }
            pollfd fds[2] = {{wait.fd, wait.events, 0}, {wakeFd, POLLIN, 0}};
            // The bus's own deadline (a pending call's timeout) in milliseconds, capped so that the
            // conversion to int cannot overflow; without one, only the bus or a wake-up ends the wait.
            auto relative = wait.getRelativeTimeout();
            // A deadline 300 ms away gives 300; one 25 s away gives 1000, and the loop then comes
            // round and asks again; no deadline gives -1, which poll takes as no limit.
            int timeoutMs =
                relative ? static_cast<int>(std::min<std::int64_t>(
                               std::chrono::duration_cast<std::chrono::milliseconds>(*relative).count(),
                               MprisTable::longestWaitMs))
                         : -1;
            ::poll(fds, 2, timeoutMs);
            if (fds[1].revents & POLLIN) {
                // One read returns the eventfd's whole count and resets it to zero, so any number
                // of wake-ups costs one pass. Left unread, the descriptor would stay readable and
                // the loop would spin.
                std::uint64_t count = 0;
                if (::read(wakeFd, &count, sizeof count) < 0) count = 0;
            }
        }
    }

    // Adds one to the eventfd's counter, which ends the poll in `run`, or the next one if the
    // thread is busy. A write refused because the counter is full loses nothing: the descriptor is
    // readable already.
    void wake() {
        std::uint64_t one = 1;
        if (::write(wakeFd, &one, sizeof one) < 0) one = 0;
    }
};

// Leaves the environment alone if an address is set or the usual socket exists, for example
// /run/user/1000/bus when XDG_RUNTIME_DIR is /run/user/1000. Otherwise it sets an address that
// cannot be used, which affects only code that reads the variable afterwards, so it has to run
// before anything looks for the bus.
void MediaService::preventBusAutolaunch() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != 0) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != 0 && ::access((std::string(runtime) + "/bus").c_str(), F_OK) == 0)
        return;
    setenv("DBUS_SESSION_BUS_ADDRESS", MprisTable::noBus, 1);
}

MediaService::MediaService() = default;

MediaService::~MediaService() {
    stop();
}

// `bus` is filled only for Claimed and HeldByOther. On the NoBus paths the local connection, if
// made, is dropped, and the later calls find no bus and do nothing. `reason` is written for NoBus
// alone.
BusClaim MediaService::claim(const std::string& busName, bool beside, std::string& reason) {
    switch (probeSessionBus(MprisTable::answerWait)) {
    case BusAnswer::NoBus:
        reason = std::string("no session bus; ") + offNote;
        return BusClaim::NoBus;
    case BusAnswer::NoAnswer:
        // SDL would wait for this bus without end when the video starts: it gets none.
        setenv("DBUS_SESSION_BUS_ADDRESS", MprisTable::noBus, 1);
        reason = std::string("the session bus does not answer; ") + offNote;
        return BusClaim::NoBus;
    case BusAnswer::Answered:
        break;
    }
    auto b = std::make_unique<Bus>();
    const std::string name = MprisTable::prefix + busName;
    try {
        b->connection = sdbus::createSessionBusConnection();
        b->connection->setMethodCallTimeout(MprisTable::answerWait);
        // A refused name has two meanings, told apart by asking whether it has an owner. Without
        // one the error is rethrown to the outer handler. With one, `beside` decides: true takes a
        // second name, so "demo" in process 4242 becomes
        // "org.mpris.MediaPlayer2.demo.instance4242"; false reports the holder. A failure to get
        // the second name also ends in the outer handler.
        try {
            b->connection->requestName(name);
        } catch (const sdbus::Error&) {
            if (!nameHasOwner(*b->connection, name)) throw;
            if (!beside) {
                b->holder = name;
                bus = std::move(b);
                return BusClaim::HeldByOther;
            }
            // Another instance holds the name: the usual per-instance name.
            b->connection->requestName(name + ".instance" + std::to_string(getpid()));
        }
    } catch (const sdbus::Error& error) {
        reason = "cannot offer MPRIS on the session bus: " + error.getMessage();
        return BusClaim::NoBus;
    }
    bus = std::move(b);
    return BusClaim::Claimed;
}

// Needs a `claim` that returned HeldByOther. Without a holder it returns false and leaves `reason`
// untouched; the text is set only when the call itself fails or gets no answer in time.
bool MediaService::raiseHolder(std::string& reason) {
    if (!bus || bus->holder.empty()) return false;
    try {
        auto holder = sdbus::createProxy(*bus->connection, bus->holder, MprisTable::objectPath);
        holder->callMethod("Raise").onInterface(MprisTable::root).withTimeout(MprisTable::answerWait);
    } catch (const sdbus::Error& error) {
        reason = error.getMessage();
        return false;
    }
    return true;
}

// Needs a `claim` that returned Claimed; otherwise it returns false without a reason. The later
// failures set one and reset `bus`, which also gives up the connection and its name.
bool MediaService::start(const MediaIdentity& identity, const MediaStatus& status, std::string& reason) {
    if (!bus || !bus->holder.empty()) return false;
    Bus& b = *bus;
    // Written without the lock, since the bus thread does not exist yet; both must be set before
    // it can answer a getter.
    b.identity = identity;
    b.status = status;
    try {
        b.object = sdbus::createObject(*b.connection, MprisTable::objectPath);
        b.registerRoot();
        b.registerPlayerMethods();
        b.registerPlayerProperties();
        b.object->finishRegistration();
    } catch (const sdbus::Error& error) {
        reason = "cannot offer MPRIS on the session bus: " + error.getMessage();
        bus.reset();
        return false;
    }
    // Non-blocking, so that neither a wake-up nor the read in `run` can hold up its thread.
    b.wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (b.wakeFd < 0) {
        reason = "cannot start the media service's thread";
        bus.reset();
        return false;
    }
    // The watcher and the thread use a plain pointer to the Bus that `bus` owns; it stays valid
    // because `stop` removes the watcher and joins the thread before releasing it. A volume change
    // before the thread runs is kept in the flag and the counter for its first pass.
    Bus* raw = &b;
    watchStreamVolume([raw](double) {
        raw->volumeChanged = true;
        raw->wake();
    });
    b.thread = std::thread([raw] { raw->run(); });
    return true;
}

// An unchanged status is dropped, so callers may repeat it without causing signals. The flag is
// set after the new status is stored, so the thread that sees it reads the new values.
void MediaService::publish(const MediaStatus& status) {
    if (!running()) return;
    {
        std::lock_guard<std::mutex> hold(bus->statusLock);
        if (bus->status == status) return;
        bus->status = status;
    }
    bus->changed = true;
    bus->wake();
}

// Ordinary progress is just stored for the Position getter, with no signal and no wake-up. A jump
// also raises Seeked, because listeners count the time forward themselves and cannot foresee it.
void MediaService::publishPosition(std::int64_t microseconds, bool jumped) {
    if (!running()) return;
    bus->position = microseconds;
    if (!jumped) return;
    bus->seeked = true;
    bus->wake();
}

// The order matters: first no more watcher calls, then the flag, then the wake-up that lets `run`
// see it, then the join. Only after that can the object, the connection it was made on and the
// descriptor go. A bus that was claimed but never started skips to the release, and a second call
// finds nothing to do.
void MediaService::stop() {
    if (!bus) return;
    if (bus->thread.joinable()) {
        watchStreamVolume({}); // returns once no watcher call runs
        bus->stopRequested = true;
        bus->wake();
        bus->thread.join();
    }
    bus->object.reset();
    bus->connection.reset();
    if (bus->wakeFd >= 0) ::close(bus->wakeFd);
    bus.reset();
}

// True from a successful `start` until `stop` has joined the thread, even if `run` has already
// returned because the bus went away; that thread is still joinable.
bool MediaService::running() const {
    return bus != nullptr && bus->thread.joinable();
}

} // namespace platform
