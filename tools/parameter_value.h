// Turning "--set NAME=VALUE" words into a parameter index and a host value:
// one rule for every command that takes --set (render, panel), for any
// plug-in; names and display texts are asked of the plug-in itself.
#pragma once

#include "hosting/vst2/hosted_plugin.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvokin {

struct ParameterSetting {
    VstInt32 index;
    float value;
};

// NAME is a parameter's index, its name as the plug-in gives it or, for
// Tarvokin, a panel label ("Duration", "Mix") that differs from it; case and
// white space do not matter. VALUE is
//   - a host value when it is a number with a decimal point (or exponent)
//     from 0.0 to 1.0: "0.5", "1.0";
//   - for a panel label, else, the percentage the panel shows, which is the
//     host value times 100: a whole number from 0 to 100, "%" optional;
//   - else what the plug-in's display shows ("1/8T", "12", "50%", "-6 dB"),
//     found by trying host values in steps of 1/10000 and reading the
//     display, and between two of them for a continuous numeric display.
//     "0" and "1" that no display shows are host values too.
// Throws std::runtime_error with a one-line reason. Leaves the parameter as
// it was.
ParameterSetting resolveSetting(hosting::HostedPlugin& plugin, const std::string& word);

// Loads `program` when given (std::runtime_error when the plug-in has no such
// program), then resolves and sets each --set word in order.
void applySettings(hosting::HostedPlugin& plugin, std::optional<int> program,
                   const std::vector<std::string>& words);

} // namespace tarvokin
