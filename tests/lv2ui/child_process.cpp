/*
 * Forks a child that takes its own process group, asks to be killed when the test dies, points
 * stdout and stderr at a file (or /dev/null) and stdin at /dev/null, then execs the program from
 * PATH. Setup and exec failures in the child end it with 127. waitForExit polls waitpid every 20
 * ms and keeps the status once the child is reaped, so later calls return it again. stop sends
 * signals to the whole group, and the destructor calls stop.
 */
#include "tests/lv2ui/child_process.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lv2uitest {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
    // With no argv, pid stays -1, so running() is false and waitForExit returns -1.
    if (argv.empty()) {
        return;
    }
    std::vector<char*> args;
    for (const auto& word : argv) {
        args.push_back(const_cast<char*>(word.c_str()));
    }
    args.push_back(nullptr);
    const pid_t parent = getpid();
    pid = fork();
    if (pid != 0) {
        return; // the test, or a failed fork (-1)
    }
    // The child: its own group, so that stop() reaches whatever it starts,
    // and gone with the test should the test die first.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl ran, no death signal will ever come, so the child quits
    // here.
    if (getppid() != parent) {
        _exit(127);
    }
    for (const auto& [name, value] : options.environment) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) {
        _exit(127);
    }
    const char* out = options.output.empty() ? "/dev/null" : options.output.c_str();
    const int fd = open(out, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        close(null);
    }
    execvp(args[0], args.data());
    _exit(127);
}

ChildProcess::~ChildProcess() {
    stop();
}

bool ChildProcess::running() {
    // pid is read after waitForExit, which sets it to -1 when it reaps the child.
    return waitForExit(std::chrono::milliseconds(0)) == -1 && pid > 0;
}

int ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    if (pid <= 0) {
        return status;
    }
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int raw = 0;
        const pid_t done = waitpid(pid, &raw, WNOHANG);
        if (done == pid || done < 0) {
            // Death by a signal, or a waitpid error, is reported as 128.
            status = done == pid && WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
            pid = -1;
            return status;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void ChildProcess::stop(std::chrono::milliseconds grace) {
    if (pid <= 0) {
        return;
    }
    const pid_t group = pid;
    kill(-group, SIGTERM);
    if (waitForExit(grace) == -1) {
        kill(-group, SIGKILL);
        waitForExit(std::chrono::milliseconds(5000));
    }
    // Sent even after the leader is reaped, to end what it started in the group.
    kill(-group, SIGKILL); // anything the program left running in its group
}

int runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
               const ChildProcess::Options& options) {
    ChildProcess process(argv, options);
    // On timeout this is -1, and the destructor then stops the program.
    const int status = process.waitForExit(timeout);
    return status;
}

} // namespace lv2uitest
