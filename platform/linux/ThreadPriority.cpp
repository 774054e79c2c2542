// The refill thread's priority on Linux: nice -5, above the ordinary threads and below the
// device's audio thread (nice -10 where it cannot have real-time scheduling).
#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int refillNice = -5;

} // namespace

void raiseRefillThread() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), refillNice);
}

} // namespace platform
