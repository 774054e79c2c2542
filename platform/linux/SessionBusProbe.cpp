#include "platform/linux/SessionBusProbe.h"

#include <cstdint>
#include <systemd/sd-bus.h>

namespace platform {

namespace {

struct Ping {
    bool replied = false;
    bool answered = false; // the reply was not an error (a local timeout is one)
};

int pingReplied(sd_bus_message* reply, void* data, sd_bus_error*) {
    Ping& ping = *static_cast<Ping*>(data);
    ping.replied = true;
    ping.answered = !sd_bus_message_is_method_error(reply, nullptr);
    return 0;
}

} // namespace

BusAnswer probeSessionBus(std::chrono::milliseconds deadline) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + deadline;
    sd_bus* bus = nullptr;
    // Connecting does not wait: the greeting and the ping go out as the loop below processes.
    if (sd_bus_open_user(&bus) < 0) return BusAnswer::NoBus;
    Ping ping;
    sd_bus_slot* slot = nullptr;
    BusAnswer answer = BusAnswer::NoAnswer;
    if (sd_bus_call_method_async(bus, &slot, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus.Peer", "Ping", pingReplied, &ping, "") < 0) {
        slot = nullptr;
        answer = BusAnswer::NoBus;
    }
    while (slot != nullptr && !ping.replied) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(end - Clock::now()).count();
        if (left <= 0) break;
        const int processed = sd_bus_process(bus, nullptr);
        if (processed < 0) {
            answer = BusAnswer::NoBus; // the bus closed the connection
            break;
        }
        if (processed == 0 && sd_bus_wait(bus, static_cast<std::uint64_t>(left)) < 0) break;
    }
    if (ping.answered) answer = BusAnswer::Answered;
    sd_bus_slot_unref(slot);
    // Closed without flushing: a bus that does not answer must not hold us here either.
    sd_bus_close_unref(bus);
    return answer;
}

} // namespace platform
