/*
 * Asks for round-robin real-time scheduling for the calling thread; where refused, sets a nice
 * value on that thread alone, by its id.
 */
#include "platform/AudioThread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

void raiseAudioThread() {
    sched_param param{};
    param.sched_priority = audioThreadPriority.realtimePriority;
    if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), audioThreadPriority.fallbackNice);
}

} // namespace platform
