// The options of every tarvokin command, each written once: the command
// reads exactly these (cli::Options), and its usage line and --help are
// written from them. Options that several commands take are one entry, with
// one help text.
#pragma once

#include "cli/options.h"
#include "cli/validator_options.h"

namespace tarvokin {

inline constexpr cli::Option kPluginOption{
    "--plugin", "PATH",
    "the plug-in to load instead of the Tarvokin of this tool: a VST 2.4\n"
    "module, or (Linux) an LV2 bundle folder NAME.lv2 or plug-in URI"};

inline constexpr cli::Option kProgramOption{
    "--program", "N", "load program N (from 0) first, before any --set wherever it appears"};

// What a NAME and a VALUE mean is resolveSetting's (tools/parameter_value.h).
inline constexpr cli::Option kSetOption{
    .name = "--set",
    .value = "NAME=VALUE",
    .help = "set a parameter, in the order given. NAME is its name as hosts see it,\n"
            "its panel label or its index; VALUE is what its display shows (Step=12,\n"
            "Note=1/8T, Prob3=50, Prob3=50%, Legat3=1) or, written with a decimal\n"
            "point, a host value from 0.0 to 1.0 (Output=0.5). For an LV2 plug-in,\n"
            "NAME is a port's symbol or name and VALUE a number in its units",
    .repeats = true};

inline constexpr std::array<cli::Option, 1> kInfoOptions{{kPluginOption}};

inline constexpr std::array<cli::Option, 9> kRenderOptions{{
    kPluginOption,
    {"--tempo", "BPM", "tempo in beats per minute"},
    {"--start-beat", "B", "song position of the first frame, in beats"},
    {"--stopped", "", "transport stopped: the gate runs from beat 0 in every block"},
    {"--block", "N", "frames per block"},
    {"--position-grid", "N", "round each block's song position to the nearest 1/N beat"},
    {"--position-jitter", "F",
     "move each block's song position by a repeatable pseudo-random amount\n"
     "of up to F frames either way, before the grid"},
    kProgramOption,
    kSetOption,
}};

inline constexpr std::array<cli::Option, 1> kDemoOptions{{kPluginOption}};

inline constexpr std::array<cli::Option, 2> kPanelOptions{{kProgramOption, kSetOption}};

// tarvokin validate passes these on to the validator, which reads them.
inline constexpr const auto& kValidateOptions = cli::kValidationRunOptions;

} // namespace tarvokin
