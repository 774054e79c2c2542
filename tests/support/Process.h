// A child process for end-to-end tests and benchmarks: started with extra environment, its
// stderr captured in a file, waited for with a deadline, killed when the test ends.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class ChildProcess {
  public:
    // `env` entries are added to (or, with an empty value, removed from) the current environment.
    ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                 const std::string& workDir = ".");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return child; }
    bool running();
    // The exit status, or nothing when the process did not end within `timeout`.
    std::optional<int> waitExit(std::chrono::milliseconds timeout);
    void kill();
    std::string stderrText() const;

  private:
    pid_t child = -1;
    std::optional<int> status;
    std::string stderrPath;
};

// Runs a command to its end and returns its exit status (-1 when it could not start).
int runCommand(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {});
// Runs a command to its end and returns what it wrote on stdout.
std::string commandOutput(const std::vector<std::string>& argv,
                          const std::map<std::string, std::string>& env = {});

} // namespace testsupport
