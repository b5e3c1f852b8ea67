// Running another program in this one's place: its output is this process's
// output and its exit status this process's status.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cli {

// Runs `program` with `args` (the words after its name) and ends this
// process with its status. Linux replaces this process with it; Windows
// starts it, waits and exits with its exit code. Throws std::runtime_error
// when the program cannot be started.
[[noreturn]] void handOver(const std::filesystem::path& program,
                           const std::vector<std::string>& args);

} // namespace cli
