// The tarvokin tool's subcommands and what they share.
//
// Adding a subcommand: write tools/<name>_command.cpp defining
//     int tarvokin::runName(std::span<const std::string> args)
// (args are the words after the subcommand's name), list its options in
// tools/command_options.h, then add one line to TARVOKIN_COMMANDS below. Report bad usage by
// throwing UsageError and other failures by throwing std::runtime_error: main prints one line on
// stderr and exits non-zero.
#pragma once

#include "cli/options.h"
#include "hosting/vst2/hosted_plugin.h"
#include "hosting/vst2/plugin_module.h"
#include "tools/command_options.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// X(name, run function, operands, table of options, one-line help), in
// --help order. The usage line is the operands and then the options of the
// table (tools/command_options.h), which is also what the command reads.
#define TARVOKIN_COMMANDS(X)                                                                       \
    X("info", runInfo, "", kInfoOptions,                                                           \
      "print a plug-in's identity, flags, I/O, parameters and programs")                           \
    X("render", runRender, "IN OUT", kRenderOptions,                                               \
      "render an audio file through a plug-in on a running transport")                             \
    X("demo", runDemo, "[DIR]", kDemoOptions,                                                      \
      "render a built-in pad through the gate with a few settings into DIR (demo-out)")            \
    X("panel", runPanel, "OUT.png", kPanelOptions,                                                 \
      "draw the Tarvokin panel for the given parameter values into a PNG file")                    \
    X("validate", runValidate, "[PATH]", kValidateOptions,                                         \
      "check a VST 2.4 plug-in as a strict host would (runs vst24-validate)")

namespace tarvokin {

struct Command {
    std::string_view name;
    int (*run)(std::span<const std::string> args);
    std::string_view operands;
    std::span<const cli::Option> options;
    std::string_view help;
};

#define TARVOKIN_DECLARE_COMMAND(name, function, operands, options, help)                          \
    int function(std::span<const std::string> args);
TARVOKIN_COMMANDS(TARVOKIN_DECLARE_COMMAND)
#undef TARVOKIN_DECLARE_COMMAND

using cli::Options;
using cli::UsageError;

// The plug-in to work on: --plugin PATH, else defaultPluginPath().
std::string pluginPath(const Options& options);

// The Tarvokin module that belongs with this tool: the one built with it when
// it runs from its build tree, else the one installed beside it.
std::string defaultPluginPath();

// A module and one instance of it, released in the right order (the instance
// is closed before its library is unloaded).
struct LoadedPlugin {
    std::unique_ptr<hosting::PluginModule> module;
    std::unique_ptr<hosting::HostedPlugin> plugin;
};

// Loads the module and creates an instance; throws std::runtime_error with
// the reason when either fails.
LoadedPlugin loadPlugin(const std::string& path, hosting::HostState state = {});

} // namespace tarvokin
