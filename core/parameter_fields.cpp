/*
 * Maps a parameter index to the one ParameterBlock field holding its stored form, and reads the
 * host value back through that same mapping. The writers use storedField too, so a field added to
 * it is read and written alike.
 */
#include "core/parameter_fields.h"

#include "core/parameter_conversions.h"
#include "core/parameter_table.h"
#include "core/relaxed.h"

StoredField storedField(ParameterBlock& block, int index) {
    // The per-step runs are tested first. Example: index 20 fails the probability range 0..15 and
    // lands on legato[4].
    if (index >= kParamProbability && index < kParamProbability + kNumSteps) {
        return {&block.probability[index - kParamProbability], nullptr};
    }
    if (index >= kParamLegato && index < kParamLegato + kNumSteps) {
        return {nullptr, &block.legato[index - kParamLegato]};
    }
    switch (index) {
    case kParamStep:
        return {nullptr, &block.lastStep};
    case kParamNote:
        return {nullptr, &block.noteValue};
    case kParamDeclick:
        return {nullptr, &block.declick};
    case kParamDuration:
        return {&block.duration, nullptr};
    case kParamGateOff:
        return {&block.gateOffLevel, nullptr};
    case kParamOutput:
        return {&block.output, nullptr};
    default:
        return {};
    }
}

float hostValueOf(const ParameterBlock& block, int index) {
    const ParameterGroup* group = parameterGroup(index);
    if (group == nullptr) {
        return 0.0f;
    }
    // Only read through: the mapping is shared with the writers.
    const StoredField field = storedField(const_cast<ParameterBlock&>(block), index);
    // The group's StoredAs decides which pointer of field is set. Level and Complement dereference
    // level, the others dereference integer, so the table and storedField must agree for every
    // index.
    switch (group->stored) {
    case StoredAs::Level:
        return loadRelaxed(*field.level);
    case StoredAs::Complement:
        return complementOfUnit(loadRelaxed(*field.level));
    case StoredAs::Switch:
        return static_cast<float>(loadRelaxed(*field.integer));
    case StoredAs::Selector:
        return hostFromSelector(loadRelaxed(*field.integer), group->top);
    }
    return 0.0f;
}
