// A program the test starts and must not leave behind: it runs in a process
// group of its own, dies with the test process, and is stopped (TERM, then
// KILL after a bounded wait) when this object goes.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace lv2uitest {

class ChildProcess {
public:
    struct Options {
        // NAME=VALUE pairs added to (or replacing in) the test's environment.
        std::vector<std::pair<std::string, std::string>> environment;
        std::string workingDirectory; // empty: the test's
        std::string output;           // a file for stdout and stderr; empty: /dev/null
    };

    // Starts argv[0] from PATH; running() is false when it could not start.
    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    ~ChildProcess();

    bool running();
    // Stops the process and its group: TERM, up to grace to end, then KILL.
    void stop(std::chrono::milliseconds grace = std::chrono::milliseconds(3000));
    // Waits up to timeout for the process to end on its own; its exit
    // status, or -1 when it is still running.
    int waitForExit(std::chrono::milliseconds timeout);

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

private:
    pid_t pid = -1;
    int status = -1;
};

// Runs a program to its end, at most timeout; its exit status, or -1.
int runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
               const ChildProcess::Options& options = {});

} // namespace lv2uitest
