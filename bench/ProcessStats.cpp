/*
 * Turns the text files Linux keeps under /proc into numbers; one scan for a named status line
 * serves both the per-thread switch counts and the peak memory figure, and nothing is kept between
 * calls.
 */
#include "bench/ProcessStats.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bench {
namespace {

// The value of a "Name:   value" line of a /proc status file, or 0.
long statusField(const std::string& path, const std::string& field) {
    std::ifstream in(path);
    std::string line;
    // The colon is compared too, so a longer name that merely starts with `field` does not match;
    // stol skips the blanks and stops at a unit, so "VmHWM:   5120 kB" gives 5120.
    while (std::getline(in, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stol(line.substr(field.size() + 1));
    return 0;
}

} // namespace

std::map<pid_t, ThreadStats> threadStats(pid_t pid) {
    std::map<pid_t, ThreadStats> threads;
    const std::string folder = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    // With `error` passed, a folder that cannot be opened gives an empty range, hence an empty
    // map, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string task = entry.path().string();
        const pid_t tid = static_cast<pid_t>(std::stol(entry.path().filename().string()));
        std::ifstream schedstat(task + "/schedstat"), comm(task + "/comm");
        long long runNanoseconds = 0;
        std::string name;
        if (!(schedstat >> runNanoseconds) || !std::getline(comm, name)) continue; // it has just ended
        const long switches = statusField(task + "/status", "voluntary_ctxt_switches") +
                              statusField(task + "/status", "nonvoluntary_ctxt_switches");
        threads[tid] =
            ThreadStats{tid == pid ? "main" : name, static_cast<double>(runNanoseconds) * 1e-9, switches};
    }
    return threads;
}

long peakRssKb(pid_t pid) {
    return statusField("/proc/" + std::to_string(pid) + "/status", "VmHWM");
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Four values give middle 2, so indexes 1 and 2 are averaged; three give index 1 alone.
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace bench
