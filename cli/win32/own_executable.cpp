/*
 * Gets the running executable's path from GetModuleFileNameW as a wide string.
 */
#include "cli/own_executable.h"

#include <stdexcept>
#include <windows.h>

namespace cli {

std::filesystem::path ownExecutable() {
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    // A length equal to the buffer size means the path was truncated, so it is rejected.
    if (length == 0 || length >= MAX_PATH * 4) {
        throw std::runtime_error("cannot find the program's own executable");
    }
    return std::filesystem::path(std::wstring(path, length));
}

} // namespace cli
