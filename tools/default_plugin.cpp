// The plug-in a subcommand works on when no --plugin is given: the module
// built with the tool while the tool runs from its build tree, and the module
// installed beside it (as the install rules lay them out) once installed.
#include "cli/own_executable.h"
#include "tools/command.h"

#include <system_error>

namespace tarvokin {

std::string defaultPluginPath() {
    const std::filesystem::path self = cli::ownExecutable();
    std::error_code error;
    if (std::filesystem::equivalent(self, TARVOKIN_BUILT_TOOL, error)) {
        return TARVOKIN_DEFAULT_PLUGIN;
    }
    return (self.parent_path() / TARVOKIN_INSTALLED_PLUGIN).lexically_normal().string();
}

} // namespace tarvokin
