/*
 * Runs another program as a child process on Windows, waits for it and exits with its exit code.
 */
#include "cli/hand_over.h"

#include "cli/win32/command_line.h"

#include <cstdio>
#include <stdexcept>
#include <windows.h>

namespace cli {

void handOver(const std::filesystem::path& program, const std::vector<std::string>& args) {
    // The program's path is both the application name and the first word of its command line.
    std::vector<std::string> words = {program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::string line = commandLine(words);
    std::fflush(stdout);
    std::fflush(stderr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The program inherits this console and standard handles, so its output
    // is this process's output.
    if (!CreateProcessA(words.front().c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
        throw std::runtime_error("cannot run " + words.front() + " (error " +
                                 std::to_string(GetLastError()) + ")");
    }
    // The thread handle is not needed, so it is closed at once.
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    // If GetExitCodeProcess fails, the status stays 1.
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    // ExitProcess does not return, which keeps the noreturn promise.
    ExitProcess(status);
}

} // namespace cli
