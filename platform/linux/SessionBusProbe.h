// Whether the session bus answers: a ping to the bus daemon that gives up after a deadline.
//
// A bus daemon that is stopped (SIGSTOP) or hung still accepts connections, and every D-Bus
// library then waits for its greeting: sd-bus for up to 90 s, SDL's libdbus without end. This
// probe alone has a deadline of its own, so start-up asks it first and keeps D-Bus away from
// everything else when the bus does not answer in time.
// Thread rule: any thread; it uses a connection of its own. Limits: the same bus is found as
// sd-bus finds it (DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus).
#pragma once

#include <chrono>

namespace platform {

enum class BusAnswer {
    Answered,
    NoBus,    // nothing to connect to, or the connection was refused
    NoAnswer, // connected, but no answer before the deadline
};

BusAnswer probeSessionBus(std::chrono::milliseconds deadline);

} // namespace platform
