// Thread priorities on Linux: real-time round-robin scheduling for the device's thread where the
// process has the right, else (and for the refill thread) a lower nice value.
#include "platform/ThreadPriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {
namespace {

struct LinuxPriorities {
    // Round-robin priority 10 of 1 to 99: above every ordinary thread, far below the system's own;
    // without that right, nice -10.
    int realtimePriority;
    int callbackNice;
    // nice -5: above the ordinary threads, below the device's thread.
    int refillNice;
};
constexpr LinuxPriorities linuxPriorities{10, -10, -5};

void setNice(int nice) {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
}

} // namespace

void raiseCurrentThread(ThreadRole role) {
    if (role == ThreadRole::Refill) {
        setNice(linuxPriorities.refillNice);
        return;
    }
    sched_param param{};
    param.sched_priority = linuxPriorities.realtimePriority;
    if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) != 0) setNice(linuxPriorities.callbackNice);
}

} // namespace platform
