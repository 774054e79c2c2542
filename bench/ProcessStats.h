// What the kernel accounts to a running process, for the benchmarks: each thread's CPU time and
// context switches (/proc/PID/task/TID/schedstat and status) and the peak resident set size.
#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

struct ThreadStats {
    std::string name;  // the thread's name (comm); "main" for the process's first thread
    double cpuSeconds; // time on a CPU since the thread started
    long switches;     // voluntary and involuntary context switches since it started
};

// Every thread of the process now, by thread id.
std::map<pid_t, ThreadStats> threadStats(pid_t pid);
// The process's peak resident set size (VmHWM) in kilobytes; 0 when it cannot be read.
long peakRssKb(pid_t pid);
// The median of the values (the mean of the middle two for an even count); 0 for none.
double median(std::vector<double> values);

} // namespace bench
