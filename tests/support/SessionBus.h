// A private D-Bus session bus for end-to-end tests (dbus-daemon on a socket of its own, as
// dbus-run-session starts one), and what the tests ask of the processes of a display.
// A bus can be frozen (SIGSTOP): it still takes connections and never answers, as a hung one.
#pragma once

#include "tests/support/Process.h"

#include <memory>
#include <set>
#include <string>

namespace testsupport {

class SessionBus {
  public:
    SessionBus();
    ~SessionBus();
    bool ok() const { return ready; }
    // The value for DBUS_SESSION_BUS_ADDRESS.
    const std::string& address() const { return busAddress; }
    // Stops and continues the daemon (SIGSTOP, SIGCONT); the bus ends thawed.
    void freeze();
    void thaw();

  private:
    std::string folder;
    std::string busAddress;
    std::unique_ptr<ChildProcess> daemon;
    bool ready = false;
};

// The processes of this user whose environment says DISPLAY=display: what a program started on
// that display left behind, whoever adopted it.
std::set<int> processesOnDisplay(const std::string& display);

} // namespace testsupport
