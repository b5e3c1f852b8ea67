// The path of the running tool's own executable file.
#pragma once

#include <filesystem>

namespace tarvokin {

// Throws std::runtime_error when the system cannot say.
std::filesystem::path ownExecutable();

} // namespace tarvokin
