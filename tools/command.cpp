/*
 * Shared helpers for subcommands: picking the plug-in path from --plugin or the default, and
 * loading a module plus one instance, turning either failure into std::runtime_error.
 */
#include "tools/command.h"

namespace tarvokin {

std::string pluginPath(const Options& options) {
    if (std::optional<std::string> path = options.value("--plugin")) {
        return *path;
    }
    return defaultPluginPath();
}

LoadedPlugin loadPlugin(const std::string& path, hosting::HostState state) {
    LoadedPlugin loaded;
    std::string error;
    loaded.module = hosting::PluginModule::load(path, &error);
    if (!loaded.module) {
        throw std::runtime_error(error);
    }
    loaded.plugin = hosting::HostedPlugin::create(*loaded.module, std::move(state), &error);
    if (!loaded.plugin) {
        // A module failure throws its error text alone; an instance failure prefixes the path, as
        // in "x.so: reason".
        throw std::runtime_error(path + ": " + error);
    }
    return loaded;
}

} // namespace tarvokin
