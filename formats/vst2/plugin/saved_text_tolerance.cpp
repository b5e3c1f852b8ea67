/*
 * Moves a selector's host value up to the next entry when it lies just below that boundary, and
 * stores selectors as their entry's exact host value; other parameters pass through.
 */
#include "formats/vst2/plugin/saved_text_tolerance.h"

#include "core/parameter_conversions.h"
#include "core/parameter_table.h"

std::int32_t selectorFromSavedText(float value, std::int32_t top) {
    const std::int32_t exact = selectorFromHost(value, top);
    if (exact >= top) {
        return exact;
    }
    const double scaled = static_cast<double>(value) * top;
    // For 0.733333 with top 15: scaled is 10.999995, and 11 minus that is 5e-6, within 1.5e-4, so
    // the entry is 11.
    const bool justBelowNext = (exact + 1) - scaled <= kSelectorBoundaryTolerance * top;
    return justBelowNext ? exact + 1 : exact;
}

float withSavedTextTolerance(int index, float value) {
    const ParameterGroup* group = parameterGroup(index);
    if (group == nullptr || group->stored != StoredAs::Selector) {
        return value;
    }
    return hostFromSelector(selectorFromSavedText(value, group->top), group->top);
}
