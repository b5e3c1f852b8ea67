/*
 * Turns a host value into a parameter's stored form through its table group. It writes that form
 * to the current block and to an optional record block. For the note value and the declick switch,
 * it also passes the new integer on to the gate.
 */
#include "core/parameter_store.h"

#include "core/gate.h"
#include "core/parameter_conversions.h"
#include "core/parameter_fields.h"
#include "core/parameter_table.h"
#include "core/relaxed.h"

namespace {

template <typename T>
void storeIn(T* recordField, T& currentField, T value) {
    if (recordField != nullptr) {
        storeRelaxed(*recordField, value);
    }
    storeRelaxed(currentField, value);
}

float storedLevel(const ParameterGroup& group, float value) {
    return group.stored == StoredAs::Complement ? complementOfUnit(value) : value;
}

std::int32_t storedInteger(const ParameterGroup& group, float value) {
    return group.stored == StoredAs::Selector ? selectorFromHost(value, group.top)
                                              : switchFromHost(value);
}

} // namespace

bool storeHostValue(int index, float value, ParameterBlock& current, ParameterBlock* record,
                    Gate& gate) {
    const ParameterGroup* group = parameterGroup(index);
    if (group == nullptr) {
        return false;
    }
    const StoredField inCurrent = storedField(current, index);
    const StoredField inRecord = record != nullptr ? storedField(*record, index) : StoredField{};
    // A float field means Level or Complement; the gate keeps no derived value for these, so the
    // function returns without calling it.
    if (inCurrent.level != nullptr) {
        storeIn(inRecord.level, *inCurrent.level, storedLevel(*group, value));
        return true;
    }
    // Example: the note selector has top 7, so host 0.6 stores trunc(4.2) = 4, and the gate
    // receives 4.
    const std::int32_t stored = storedInteger(*group, value);
    storeIn(inRecord.integer, *inCurrent.integer, stored);
    if (index == kParamNote) {
        gate.updateStepLength(stored);
    } else if (index == kParamDeclick) {
        gate.updateDeclick(stored);
    }
    return true;
}
