#include "platform/MediaService.h"

#include "platform/Window.h"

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
    // An address no D-Bus library can connect to and none will replace by launching a daemon.
    static constexpr const char* noBus = "disabled:";
    // A second: any bus deadline further off is waited for in steps.
    static constexpr std::int64_t longestWaitMs = 1000;
};

} // namespace

struct MediaService::Bus {
    std::unique_ptr<sdbus::IConnection> connection;
    std::unique_ptr<sdbus::IObject> object;
    MediaIdentity identity;
    std::thread thread;
    int wakeFd = -1;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> changed{false};
    std::mutex statusLock; // guards status: written by the UI thread, read by the bus thread
    MediaStatus status;

    MediaStatus current() {
        std::lock_guard<std::mutex> hold(statusLock);
        return status;
    }

    std::map<std::string, sdbus::Variant> metadata() {
        MediaStatus s = current();
        std::map<std::string, sdbus::Variant> data;
        data["mpris:trackid"] =
            sdbus::Variant(sdbus::ObjectPath(MprisTable::trackPath + std::to_string(s.track)));
        data["mpris:length"] = sdbus::Variant(static_cast<std::int64_t>(s.lengthMicroseconds));
        data["xesam:title"] = sdbus::Variant(s.title);
        if (!identity.artUrl.empty()) data["mpris:artUrl"] = sdbus::Variant(identity.artUrl);
        return data;
    }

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

    void registerPlayer() {
        const char* in = MprisTable::player;
        const std::pair<const char*, MediaAction> methods[] = {
            {"Next", MediaAction::Next},           {"Previous", MediaAction::Previous},
            {"Play", MediaAction::Play},           {"Pause", MediaAction::Pause},
            {"PlayPause", MediaAction::PlayPause}, {"Stop", MediaAction::Stop}};
        for (const auto& [name, action] : methods)
            object->registerMethod(name).onInterface(in).implementedAs(
                [action = action] { Window::postMediaAction(action); });
        object->registerMethod("Seek").onInterface(in).implementedAs([](std::int64_t) {});
        object->registerMethod("SetPosition")
            .onInterface(in)
            .implementedAs([](sdbus::ObjectPath, std::int64_t) {});
        object->registerMethod("OpenUri").onInterface(in).implementedAs([](std::string) {});
        object->registerProperty("PlaybackStatus").onInterface(in).withGetter([this] {
            const MediaStatus now = current();
            return std::string(now.stopped ? "Stopped" : now.paused ? "Paused" : "Playing");
        });
        object->registerProperty("Metadata").onInterface(in).withGetter([this] { return metadata(); });
        object->registerProperty("Position").onInterface(in).withGetter([] { return std::int64_t{0}; });
        for (const char* rate : {"Rate", "MinimumRate", "MaximumRate", "Volume"})
            object->registerProperty(rate).onInterface(in).withGetter([] { return 1.0; });
        for (const char* can : {"CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanControl"})
            object->registerProperty(can).onInterface(in).withGetter([] { return true; });
        object->registerProperty("CanSeek").onInterface(in).withGetter([] { return false; });
    }

    void run() {
        while (!stopRequested) {
            sdbus::IConnection::PollData wait{};
            try {
                while (connection->processPendingRequest()) {
                }
                if (changed.exchange(false))
                    object->emitPropertiesChangedSignal(MprisTable::player, {"PlaybackStatus", "Metadata"});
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
            int timeoutMs =
                relative ? static_cast<int>(std::min<std::int64_t>(
                               std::chrono::duration_cast<std::chrono::milliseconds>(*relative).count(),
                               MprisTable::longestWaitMs))
                         : -1;
            ::poll(fds, 2, timeoutMs);
            if (fds[1].revents & POLLIN) {
                std::uint64_t count = 0;
                if (::read(wakeFd, &count, sizeof count) < 0) count = 0;
            }
        }
    }

    void wake() {
        std::uint64_t one = 1;
        if (::write(wakeFd, &one, sizeof one) < 0) one = 0;
    }
};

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

bool MediaService::start(const MediaIdentity& identity, const MediaStatus& status, std::string& reason) {
    auto b = std::make_unique<Bus>();
    b->identity = identity;
    b->status = status;
    try {
        b->connection = sdbus::createSessionBusConnection();
    } catch (const sdbus::Error&) {
        reason = "no session bus; MPRIS is off (the media keys still work in the window)";
        return false;
    }
    try {
        const std::string name = MprisTable::prefix + identity.busName;
        try {
            b->connection->requestName(name);
        } catch (const sdbus::Error&) {
            // Another instance holds the name: the usual per-instance name.
            b->connection->requestName(name + ".instance" + std::to_string(getpid()));
        }
        b->object = sdbus::createObject(*b->connection, MprisTable::objectPath);
        b->registerRoot();
        b->registerPlayer();
        b->object->finishRegistration();
    } catch (const sdbus::Error& error) {
        reason = "cannot offer MPRIS on the session bus: " + error.getMessage();
        return false;
    }
    b->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (b->wakeFd < 0) {
        reason = "cannot start the media service's thread";
        return false;
    }
    Bus* raw = b.get();
    b->thread = std::thread([raw] { raw->run(); });
    bus = std::move(b);
    return true;
}

void MediaService::publish(const MediaStatus& status) {
    if (!bus) return;
    {
        std::lock_guard<std::mutex> hold(bus->statusLock);
        if (bus->status == status) return;
        bus->status = status;
    }
    bus->changed = true;
    bus->wake();
}

void MediaService::stop() {
    if (!bus) return;
    bus->stopRequested = true;
    bus->wake();
    if (bus->thread.joinable()) bus->thread.join();
    bus->object.reset();
    bus->connection.reset();
    ::close(bus->wakeFd);
    bus.reset();
}

bool MediaService::running() const {
    return bus != nullptr;
}

} // namespace platform
