/*
 * Finds the running executable's path by reading the /proc/self/exe link, throwing runtime_error
 * when it cannot be read.
 */
#include "cli/own_executable.h"

#include <stdexcept>
#include <system_error>

namespace cli {

std::filesystem::path ownExecutable() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw std::runtime_error("cannot find the program's own executable: " + error.message());
    }
    return path;
}

} // namespace cli
