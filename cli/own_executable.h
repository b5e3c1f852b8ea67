// The path of the running program's own executable file.
#pragma once

#include <filesystem>

namespace cli {

// Throws std::runtime_error when the system cannot say.
std::filesystem::path ownExecutable();

} // namespace cli
