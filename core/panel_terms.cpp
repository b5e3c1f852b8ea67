/*
 * Converts between a parameter's host value and the value the panel shows, choosing the rule by
 * its group's panelTerms kind. Percentages scale by 100 and toggles are on or off. Counts and
 * entries go through the selector conversions, with counts one higher. An index with no group
 * gives zero everywhere.
 */
#include "core/panel_terms.h"

#include "core/parameter_block.h"
#include "core/parameter_conversions.h"
#include "core/parameter_fields.h"
#include "core/parameter_table.h"

#include <algorithm>
#include <cmath>

namespace {

// The nearest whole entry of value within first..last, without converting
// an out-of-range double to an integer.
std::int32_t nearestEntry(double value, std::int32_t first, std::int32_t last) {
    // Rounds half up before clamping, all in double: 2.5 gives 3, 2.49 gives 2, and 1e12 clamps to
    // last before the cast.
    const double clamped =
        std::clamp(std::floor(value + 0.5), static_cast<double>(first), static_cast<double>(last));
    return static_cast<std::int32_t>(clamped);
}

float defaultHostValue(int index) {
    // Built once, on the first call, and shared by every later one.
    static const ParameterBlock defaults = defaultParameterBlock();
    return hostValueOf(defaults, index);
}

} // namespace

float hostValueFromPanelTerms(int index, double value) {
    const ParameterGroup* group = parameterGroup(index);
    if (group == nullptr) {
        return 0.0f;
    }
    // Checked before the switch, so no case sees NaN; the percentage case would otherwise pass it
    // through as the host value.
    if (std::isnan(value)) {
        return defaultHostValue(index);
    }
    switch (group->panelTerms) {
    case ShownInPanel::Percent:
        return static_cast<float>(value / 100.0);
    case ShownInPanel::Toggle:
        return value > 0.0 ? 1.0f : 0.0f;
    case ShownInPanel::Count:
        // A count is one above its entry: 4.4 rounds to 4 and becomes entry 3.
        return hostFromSelector(nearestEntry(value, 1, group->top + 1) - 1, group->top);
    case ShownInPanel::Entry:
        return hostFromSelector(nearestEntry(value, 0, group->top), group->top);
    }
    return 0.0f;
}

double panelTermsFromHostValue(int index, float hostValue) {
    const ParameterGroup* group = parameterGroup(index);
    if (group == nullptr) {
        return 0.0;
    }
    switch (group->panelTerms) {
    case ShownInPanel::Percent:
        return static_cast<double>(hostValue) * 100.0;
    case ShownInPanel::Toggle:
        return switchFromHost(hostValue);
    case ShownInPanel::Count:
        return selectorFromHost(hostValue, group->top) + 1;
    case ShownInPanel::Entry:
        return selectorFromHost(hostValue, group->top);
    }
    return 0.0;
}

double defaultInPanelTerms(int index) {
    return panelTermsFromHostValue(index, defaultHostValue(index));
}

PanelTermsRange panelTermsRange(int index) {
    const ParameterGroup* group = parameterGroup(index);
    if (group == nullptr) {
        return {0.0, 0.0};
    }
    switch (group->panelTerms) {
    case ShownInPanel::Percent:
        return {0.0, 100.0};
    case ShownInPanel::Toggle:
        return {0.0, 1.0};
    case ShownInPanel::Count:
        return {1.0, group->top + 1.0};
    case ShownInPanel::Entry:
        return {0.0, static_cast<double>(group->top)};
    }
    return {0.0, 0.0};
}
