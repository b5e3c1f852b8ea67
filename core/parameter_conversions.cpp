/*
 * Pure conversions between a host float and a parameter's stored integer or level, and the numbers
 * its display texts show, each computed in double before any rounding back to float or integer.
 */
#include "core/parameter_conversions.h"

#include "core/note_table.h"

std::int32_t selectorFromHost(float value, std::int32_t top) {
    const double scaled = static_cast<double>(value) * top;
    // The negated comparison also sends NaN here, since NaN compares false. Example: top 15 and
    // value 0.5 give scaled 7.5, which truncates to selector 7.
    if (!(scaled > 0.0)) {
        return 0; // NaN, zero and negative values
    }
    if (scaled >= top) {
        return top;
    }
    return static_cast<std::int32_t>(scaled);
}

float hostFromSelector(std::int32_t selector, std::int32_t top) {
    return static_cast<float>(static_cast<double>(selector) / top);
}

std::int32_t switchFromHost(float value) {
    // trunc(value + 0.5) is 1 or more exactly when value + 0.5 >= 1; NaN compares false.
    return static_cast<double>(value) + 0.5 >= 1.0 ? 1 : 0;
}

float complementOfUnit(float value) {
    return static_cast<float>(1.0 - static_cast<double>(value));
}

std::int32_t displayPercent(float stored) {
    constexpr double kLowest = -9999999.0;
    constexpr double kHighest = 99999999.0;
    const double percent = static_cast<double>(stored) * 100.0;
    // Only NaN differs from itself.
    if (percent != percent) {
        return 0;
    }
    if (percent <= kLowest) {
        return static_cast<std::int32_t>(kLowest);
    }
    if (percent >= kHighest) {
        return static_cast<std::int32_t>(kHighest);
    }
    return static_cast<std::int32_t>(percent);
}

const char* noteValueText(std::int32_t noteValue) {
    if (noteValue < 0 || noteValue >= kNumNoteValues) {
        return nullptr;
    }
    return kNoteValueText[noteValue];
}
