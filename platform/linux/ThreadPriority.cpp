// The refill thread's priority on Linux: nice -5, above the ordinary threads and below the
// device's audio thread (nice -10 where it cannot have real-time scheduling), and its name;
// background work at nice 10.
#include "platform/ThreadPriority.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int refillNice = -5;
constexpr int backgroundNice = 10;

} // namespace

void raiseRefillThread() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), refillNice);
    // The name shows in the system's tools (top -H, /proc) beside SDL's and Mesa's named threads.
    pthread_setname_np(pthread_self(), "glasswing-fill");
}

void lowerBackgroundThread() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), backgroundNice);
    pthread_setname_np(pthread_self(), "glasswing-bg");
}

} // namespace platform
