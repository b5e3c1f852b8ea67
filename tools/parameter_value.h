// Turning "--set NAME=VALUE" words into a parameter index and a host value,
// for any plug-in: names and display texts are asked of the plug-in itself.
#pragma once

#include "hosting/vst2/hosted_plugin.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvokin {

struct ParameterSetting {
    VstInt32 index;
    float value;
};

// Another name a command accepts for a parameter (a panel label: "Mix").
struct ParameterAlias {
    std::string_view name;
    VstInt32 index;
};

// How a command reads --set: the names it accepts besides the plug-in's own,
// and whether VALUE is only ever a host value (the panel, where "Step=1" is
// the host value 1) rather than also a display text.
struct SettingRules {
    std::span<const ParameterAlias> aliases;
    bool hostValuesOnly = false;
};

// NAME is a parameter's name or an alias (case and spaces ignored) or its
// index. With rules.hostValuesOnly VALUE is a number from 0 to 1. Else VALUE
// is a host value when it is a number with a decimal point from 0.0 to 1.0;
// otherwise it is what the plug-in's display shows ("1/8T", "12", "50%",
// "-6 dB"), found by trying host values in steps of 1/10000 and reading the
// display, and between two of them for a continuous numeric display. "0" and
// "1" that no display shows are host values too. Throws std::runtime_error
// with a one-line reason. Leaves the parameter as it was.
ParameterSetting resolveSetting(hosting::HostedPlugin& plugin, const std::string& word,
                                const SettingRules& rules = {});

// Loads `program` when given (std::runtime_error when the plug-in has no such
// program), then resolves and sets each --set word in order.
void applySettings(hosting::HostedPlugin& plugin, std::optional<int> program,
                   const std::vector<std::string>& words, const SettingRules& rules = {});

} // namespace tarvokin
