/*
 * Turns the --set NAME=VALUE words of a command into a parameter index and a host value from 0 to
 * 1 for a hosted plug-in. NAME is found in this order: as an index, as a host parameter name, and,
 * only when the plug-in carries Tarvokin's unique ID, as a panel label. VALUE is taken as it
 * stands when written as a decimal from 0 to 1, or as a percentage for a panel label. Any other
 * VALUE is found by stepping the live parameter across the search grid and comparing its display,
 * then by a bisection for continuous numeric displays. That search puts the parameter's original
 * value back before it returns a result or reports no match.
 */
#include "tools/parameter_value.h"

#include "core/panel_terms.h"
#include "core/parameter_table.h"
#include "formats/vst2/plugin/tarvokin_identity.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace tarvokin {
namespace {

// Gives a grid of 10001 values: 0, 0.0001, ... up to 1.0.
constexpr int kSearchSteps = 10000;
// Beyond this many distinct displays, the error message names only the first and the last.
constexpr std::size_t kShownDisplays = 10;

// A parameter as NAME named it: by a panel label, its values are the panel's.
struct NamedParameter {
    VstInt32 index;
    // True only for a Tarvokin panel label; a VALUE that is not a decimal is then read as the
    // panel's percentage.
    bool byPanelLabel;
};

// Lower case without any white space: "1/8 T " and "1/8t" compare equal.
std::string folded(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isspace(c) == 0) {
            out += static_cast<char>(std::tolower(c));
        }
    }
    return out;
}

// The whole text must parse and be finite, so "12dB", "inf" and "nan" all fail. number is written
// even when this returns false.
bool parseNumber(const std::string& text, double& number) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(number);
}

// Digits only, with no sign, so "-1" is never taken as an index and is looked up as a name.
bool isDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

NamedParameter findParameter(hosting::HostedPlugin& plugin, const std::string& name) {
    const VstInt32 count = plugin.effect()->numParams;
    if (isDigits(name)) {
        // Ten or more digits are mapped to count so they fail the range check below; even
        // "0000000001" is rejected.
        const long index = name.size() < 10 ? std::strtol(name.c_str(), nullptr, 10) : count;
        if (index >= count) {
            throw std::runtime_error("no parameter " + name + " (the plug-in has " +
                                     std::to_string(count) + ", from 0)");
        }
        return {static_cast<VstInt32>(index), false};
    }
    const std::string wanted = folded(name);
    for (VstInt32 index = 0; index < count; ++index) {
        if (folded(plugin.parameterName(index)) == wanted) {
            return {index, false};
        }
    }
    // Tarvokin's panel labels where they differ from the host's names
    // (Duration, Mix). The panel shows each as its host value in percent (the
    // Mix slider is the host value of Gateoff, whose host display shows the
    // gate-off level instead).
    if (plugin.effect()->uniqueID == kTarvokinUniqueId) {
        for (const ParameterGroup& group : kParameterGroups) {
            // Only a single-parameter group whose panel name differs from its host name counts;
            // group.first < count keeps the returned index inside the plug-in's range.
            const bool ownLabel =
                group.count == 1 && std::string_view(group.panelName) != group.name;
            if (ownLabel && folded(group.panelName) == wanted && group.first < count) {
                return {group.first, true};
            }
        }
    }
    throw std::runtime_error("unknown parameter \"" + name + "\" (tarvokin info lists them)");
}

// A panel label's VALUE when it is not a host value: the whole percentage
// the panel shows.
float panelPercent(VstInt32 index, const std::string& parameter, const std::string& text) {
    // "50%" and "50 %" both become "50". At most three digits keeps stoi in range, and 0 to 100 is
    // accepted, so "101" and "1000" are refused.
    std::string digits = folded(text);
    if (!digits.empty() && digits.back() == '%') {
        digits.pop_back();
    }
    if (!isDigits(digits) || digits.size() > 3 || std::stoi(digits) > 100) {
        throw std::runtime_error(parameter + " takes a whole percentage from 0 to 100 or a host " +
                                 "value from 0.0 to 1.0, not \"" + text + "\"");
    }
    return hostValueFromPanelTerms(index, std::stoi(digits));
}

// Whether a display (with the parameter's label) shows what the user wrote.
bool shows(const std::string& display, const std::string& label, const std::string& wanted) {
    // The parameter's unit is stripped from the end: with the label "dB", "-6 dB" becomes "-6". A
    // text that is only the unit keeps it, because of the size check.
    std::string text = folded(wanted);
    const std::string unit = folded(label);
    if (!unit.empty() && text.size() > unit.size() &&
        text.compare(text.size() - unit.size(), unit.size(), unit) == 0) {
        text.resize(text.size() - unit.size()); // "50%" means the display "50"
    }
    const std::string shown = folded(display);
    double a = 0.0;
    double b = 0.0;
    if (parseNumber(shown, a) && parseNumber(text, b)) {
        return a == b; // "-6.0" and "-6"
    }
    return shown == text;
}

// Leaves the parameter set to value; a non-numeric display yields NaN, which betweenGridValues
// skips.
double displayedNumber(hosting::HostedPlugin& plugin, VstInt32 index, float value) {
    plugin.setParameter(index, value);
    double number = 0.0;
    return parseNumber(folded(plugin.parameterDisplay(index)), number) ? number : std::nan("");
}

// A continuous numeric display ("-10.000000 dB") rarely shows a round number
// exactly on the search grid: find two neighbouring grid values whose
// displays enclose the number, narrow down between them, and accept the
// result when its display is within a thousandth of that grid step of it.
// A stepped display (1, 2, 3 ...) never gets that close to 2.5.
std::optional<float> betweenGridValues(hosting::HostedPlugin& plugin, VstInt32 index,
                                       double wanted) {
    // previous carries the display of the lower edge of each step. A step qualifies when wanted
    // lies between its two displays, inclusive (product ≤ 0); flat steps and NaN steps are
    // skipped.
    double previous = displayedNumber(plugin, index, 0.0f);
    for (int step = 1; step <= kSearchSteps; ++step) {
        float low = static_cast<float>(static_cast<double>(step - 1) / kSearchSteps);
        float high = static_cast<float>(static_cast<double>(step) / kSearchSteps);
        const double next = displayedNumber(plugin, index, high);
        const double lowShown = previous;
        previous = next;
        if (std::isnan(lowShown) || std::isnan(next) || lowShown == next ||
            (wanted - lowShown) * (wanted - next) > 0.0) {
            continue;
        }
        // Tells the bisection which edge to move: on a rising display, a middle showing less than
        // wanted becomes the new low.
        const bool rising = next > lowShown;
        for (int halving = 0; halving < 40; ++halving) {
            const float middle = low + (high - low) / 2.0f;
            // The bisection stops early once the float cannot split the interval any further.
            if (middle == low || middle == high) {
                break;
            }
            const double shown = displayedNumber(plugin, index, middle);
            ((shown < wanted) == rising ? low : high) = middle;
        }
        const double lowError = std::fabs(displayedNumber(plugin, index, low) - wanted);
        const double highError = std::fabs(displayedNumber(plugin, index, high) - wanted);
        const float best = lowError <= highError ? low : high;
        // Tolerance example: edge displays -10.2 and -9.8 allow an error of 0.0004. A stepped
        // display from 2 to 3 with wanted 2.5 converges to the jump with an error of 0.5 and
        // fails. Only the first enclosing step is tried.
        if (std::min(lowError, highError) <= 1e-3 * std::fabs(next - lowShown)) {
            return best;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

ParameterSetting resolveSetting(hosting::HostedPlugin& plugin, const std::string& word) {
    const std::size_t equals = word.find('=');
    // Rejects a word with no '=', an empty name or an empty value.
    if (equals == std::string::npos || equals == 0 || equals + 1 == word.size()) {
        throw std::runtime_error("--set needs NAME=VALUE, got \"" + word + "\"");
    }
    const std::string name = word.substr(0, equals);
    const std::string text = word.substr(equals + 1);
    const NamedParameter named = findParameter(plugin, name);
    const VstInt32 index = named.index;
    const std::string parameter = plugin.parameterName(index);

    double number = 0.0;
    // Only text containing '.', 'e' or 'E' takes this path: "0.5" is the host value 0.5 even for a
    // panel label, but "1" falls through, since it may be a displayed number.
    const bool numeric = parseNumber(text, number);
    if (numeric && text.find_first_of(".eE") != std::string::npos && number >= 0.0 &&
        number <= 1.0) {
        return {index, static_cast<float>(number)};
    }
    if (named.byPanelLabel) {
        return {index, panelPercent(index, name, text)};
    }

    const float original = plugin.getParameter(index);
    const std::string label = plugin.parameterLabel(index);
    std::vector<std::string> seen;
    // Exact scan from 0 upward, where the first matching grid value wins; seen stores each run of
    // identical displays once, for the error message.
    for (int step = 0; step <= kSearchSteps; ++step) {
        const float value = static_cast<float>(static_cast<double>(step) / kSearchSteps);
        plugin.setParameter(index, value);
        const std::string display = plugin.parameterDisplay(index);
        if (shows(display, label, text)) {
            plugin.setParameter(index, original);
            return {index, value};
        }
        if (seen.empty() || seen.back() != display) {
            seen.push_back(display);
        }
    }
    if (numeric) {
        if (const auto between = betweenGridValues(plugin, index, number)) {
            plugin.setParameter(index, original);
            return {index, *between};
        }
    }
    plugin.setParameter(index, original);
    // A bare "0" or "1" that no display shows is still accepted as the host value at that end of
    // the range.
    if (numeric && (number == 0.0 || number == 1.0)) {
        return {index, static_cast<float>(number)};
    }
    std::string shown;
    if (seen.size() > kShownDisplays) {
        shown = seen.front() + " to " + seen.back();
    } else {
        for (std::size_t i = 0; i < seen.size(); ++i) {
            shown += (i == 0 ? "" : ", ") + seen[i];
        }
    }
    throw std::runtime_error("no value of " + parameter + " shows \"" + text + "\" (it shows " +
                             shown + ")");
}

// The program is range-checked and selected before any word is resolved, so each display search
// starts from that program. Words are applied in order, and each one sees the values set before
// it.
void applySettings(hosting::HostedPlugin& plugin, std::optional<int> program,
                   const std::vector<std::string>& words) {
    if (program) {
        const VstInt32 count = plugin.effect()->numPrograms;
        if (*program < 0 || *program >= count) {
            throw std::runtime_error("no program " + std::to_string(*program) +
                                     " (the plug-in has " + std::to_string(count) + ", from 0)");
        }
        plugin.setProgram(*program);
    }
    for (const std::string& word : words) {
        const ParameterSetting setting = resolveSetting(plugin, word);
        plugin.setParameter(setting.index, setting.value);
    }
}

} // namespace tarvokin
