/*
 * Starts programs with fork and exec and collects their exit status or output. Everything goes
 * through spawn, which merges the environment and redirects the standard streams. A ChildProcess
 * runs alongside the test and is polled, while the two free functions block until their command
 * has ended.
 */
#include "tests/support/Process.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport {
namespace {

// The map keeps one value per name, so an extra entry replaces the inherited one. Splitting at the
// first '=' keeps later ones in the value: "A=b=c" gives A the value "b=c".
std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& extra) {
    std::map<std::string, std::string> all;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry(*e);
        auto eq = entry.find('=');
        if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : extra) {
        if (value.empty())
            all.erase(name);
        else
            all[name] = value;
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : all) out.push_back(name + "=" + value);
    return out;
}

pid_t spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::string& workDir, const std::string& stderrPath, int stdoutFd = -1) {
    std::vector<std::string> envStrings = mergedEnvironment(env);
    // The arrays only point into argv and envStrings. They are built before the fork because
    // allocating in the child of a threaded process could hang on a lock another thread held.
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // Failures in the child show up as exit statuses, 126 for the folder and 127 for the
        // program. _exit leaves the parent's copied stdio buffers unflushed.
        if (chdir(workDir.c_str()) != 0) _exit(126);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        if (!stderrPath.empty()) {
            int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, 2);
        }
        dup2(stdoutFd >= 0 ? stdoutFd : devnull, 1);
        // The program is looked up in this process's PATH, not in the one passed for the child.
        execvpe(args[0], args.data(), envp.data());
        _exit(127);
    }
    return pid;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& env, const std::string& workDir) {
    char name[] = "/tmp/glasswing-stderr-XXXXXX";
    int fd = mkstemp(name);
    // mkstemp is used to reserve a unique name; the child opens the file again by that name.
    if (fd >= 0) close(fd);
    stderrPath = name;
    child = spawn(argv, env, workDir, stderrPath);
}

ChildProcess::~ChildProcess() {
    kill();
    unlink(stderrPath.c_str());
}

// The status is stored because an ended child can be collected only once. Death by a signal is
// reported as 128 plus its number, so SIGTERM gives 143.
bool ChildProcess::running() {
    if (status || child <= 0) return false;
    int raw = 0;
    if (waitpid(child, &raw, WNOHANG) == child) {
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return false;
    }
    return true;
}

std::optional<int> ChildProcess::waitExit(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

void ChildProcess::kill() {
    // An uncollected child keeps its pid, so the signal cannot reach an unrelated process that was
    // given the same number.
    if (!running()) return;
    ::kill(child, SIGTERM);
    if (!waitExit(std::chrono::seconds(3))) {
        ::kill(child, SIGKILL);
        waitExit(std::chrono::seconds(3));
    }
}

std::string ChildProcess::stderrText() const {
    std::ifstream in(stderrPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int runCommand(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
    pid_t pid = spawn(argv, env, ".", "");
    if (pid <= 0) return -1;
    int raw = 0;
    waitpid(pid, &raw, 0);
    // Here death by a signal gives -1, whereas a program that was not found gives 127.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

} // namespace testsupport

namespace testsupport {

std::string commandOutput(const std::vector<std::string>& argv,
                          const std::map<std::string, std::string>& env) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    pid_t pid = spawn(argv, env, ".", "", fds[1]);
    // The parent's write end has to be closed, or the read below would never see the end of the
    // output.
    close(fds[1]);
    std::string out;
    char buffer[4096];
    // The output is drained before waiting, since a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return out;
}

} // namespace testsupport
